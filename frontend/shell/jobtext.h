// The job file as the dialogs write it: one value per line, each line ended by
// CR LF, every value in one of two forms.
//
//   display form: texts as they are; an integer as a blank (or a minus sign), its
//                 digits and one blank (" 5 ", "-5 "); a single-precision number
//                 the same way without a leading zero (0.7 -> " .7 ", 1 -> " 1 ").
//   quoted form:  texts (paths) enclosed in double quotes; integers as bare digits
//                 ("5", "-5").
//
// Lines that hold a number typed by the user "as text" (the text of a list as the
// user left it, or a constant such as "30") are written with text(): no blanks, no
// quotes. The tools remove double quotes from paths, so both forms reach them alike.
//
//     JobText job;                                   // display form
//     job.path(fileBox->text().trimmed()).integer(4).integer(3).text("30");
//     JobText kmeans(JobForm::Quoted);
//     kmeans.text(path).integer(2).integer(2).integer(3).integer(20);
//
// A path holding white space is written trimmed and in double quotes whatever
// the form: the tools read a quoted token as one path, blanks included.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>

#include "common/expected.h"

namespace tarnova {

enum class JobForm { Display, Quoted };

// " 5 " / "-5 " (display) or "5" / "-5" (quoted).
QString formatInteger(long long value, JobForm form);
// " .7 ", " 1 ", "-.25 ": the display form of a single-precision number.
QString formatSingle(float value);
// Enclosed in double quotes (quoted form) or as it is (display form).
QString formatText(const QString& text, JobForm form);

class JobText {
  public:
    explicit JobText(JobForm form = JobForm::Display) : form_(form) {}

    // A path in this job's form; pass the text already trimmed where the dialog
    // trims. Leading and trailing blanks are kept (some dialogs write them).
    JobText& path(const QString& path) { return path_(path, form_); }
    JobText& path(const QString& path, JobForm form) { return path_(path, form); }
    // Text exactly as given: no quotes, no blanks.
    JobText& text(const QString& text);
    // A whole number in this job's form, or in the form given.
    JobText& integer(long long value) { return integer(value, form_); }
    JobText& integer(long long value, JobForm form);
    // A single-precision number in display form.
    JobText& single(float value);

    const QStringList& lines() const { return lines_; }
    // The file's bytes: every line followed by CR LF.
    QByteArray bytes() const;
    // Replaces `file` with bytes(). The message names the file and the reason.
    Status writeTo(const std::filesystem::path& file) const;

  private:
    JobText& path_(const QString& path, JobForm form);

    JobForm form_;
    QStringList lines_;
};

}  // namespace tarnova
