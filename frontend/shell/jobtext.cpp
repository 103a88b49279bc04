#include "frontend/shell/jobtext.h"

#include <QFile>
#include <cstdio>

#include "frontend/shell/shellpaths.h"

namespace tarnova {

QString formatInteger(long long value, JobForm form) {
    QString digits = QString::number(value < 0 ? -value : value);
    if (form == JobForm::Quoted) return value < 0 ? "-" + digits : digits;
    return (value < 0 ? "-" : " ") + digits + " ";
}

QString formatSingle(float value) {
    // Seven significant digits as a single prints, then the old way of writing
    // numbers: no zero before the point, an upper-case exponent.
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value < 0 ? -value : value));
    QString number = QString::fromLatin1(buffer);
    if (number.startsWith("0.")) number.remove(0, 1);
    return (value < 0 ? "-" : " ") + number + " ";
}

QString formatText(const QString& text, JobForm form) {
    return form == JobForm::Quoted ? '"' + text + '"' : text;
}

JobText& JobText::path_(const QString& path, JobForm form) {
    const QString inner = path.trimmed();
    bool hasBlank = false;
    for (QChar c : inner) hasBlank = hasBlank || c.isSpace();
    // The tools read a quoted token as one path, blanks included; the blanks
    // around it would end up inside the quotes, so they are left out.
    lines_ << (hasBlank ? formatText(inner, JobForm::Quoted) : formatText(path, form));
    return *this;
}

JobText& JobText::text(const QString& text) {
    lines_ << text;
    return *this;
}

JobText& JobText::integer(long long value, JobForm form) {
    lines_ << formatInteger(value, form);
    return *this;
}

JobText& JobText::single(float value) {
    lines_ << formatSingle(value);
    return *this;
}

QByteArray JobText::bytes() const {
    QByteArray out;
    for (const QString& line : lines_) out += line.toLocal8Bit() + "\r\n";
    return out;
}

Status JobText::writeTo(const std::filesystem::path& file) const {
    QFile out(toText(file));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Error{"Cannot write the job file " + file.string() + ": " +
                     out.errorString().toStdString() + "."};
    QByteArray content = bytes();
    bool written = out.write(content) == content.size();
    out.close();
    if (!written || out.error() != QFileDevice::NoError)
        return Error{"Cannot write the job file " + file.string() + ": " +
                     out.errorString().toStdString() + "."};
    return success();
}

}  // namespace tarnova
