/*
 * Writes a run record beside a finished run's copied results, and repeats a recorded run in the
 * background. leaveRunRecord hashes each result that was copied into the working directory and
 * writes the formatted record under a name taken from the first result. runAgain starts the
 * tarnova command with "rerun" on a chosen record. Once that process finishes or fails to start,
 * its exit status and output become a message.
 */
#include "frontend/shell/runrecords.h"

#include <QProcess>

#include "cli/safefile.h"
#include "cli/sha256.h"
#include "common/platform.h"
#include "frontend/shell/filechoice.h"
#include "frontend/shell/mainwindow.h"
#include "frontend/shell/prompts.h"
#include "frontend/shell/shellpaths.h"

namespace tarnova {

namespace {

const QString kRecordFilter = "Run Records (*.run)";

// tarnova's exit status when a rerun's results differ from its record.
constexpr int kRerunDiffers = 4;

// The exit code picks the wording: 0 means identical, kRerunDiffers means different, and any other
// value means it could not be repeated. That includes the -1 that runAgain gives a crash. In that
// last case the error output is shown, or the standard output when the error output is empty.
QString verdict(const QString& record, int exitCode, const QString& output, const QString& errors) {
    if (exitCode == 0)
        return "The results of " + record + " came out byte-identical to the recorded ones.\n\n" +
               output;
    if (exitCode == kRerunDiffers)
        return "The results of " + record + " are NOT identical to the recorded ones.\n\n" + output;
    return "The run of " + record + " could not be repeated.\n\n" +
           (errors.isEmpty() ? output : errors);
}

}  // namespace

// Each result is hashed as it now lies in the working directory under its fixed name. The first
// file that cannot be read ends the call with that error, and no record is written.
Status leaveRunRecord(RunRecord record, const std::vector<ResultCopy>& copied) {
    if (copied.empty()) return success();
    auto folder = workingDirectory();
    if (!folder) return Error{folder.error()};
    for (const ResultCopy& copy : copied) {
        const std::string saved = fixedName(copy.fixedName).toStdString();
        auto digest = digestOfFile(*folder / saved);
        if (!digest) return Error{digest.error()};
        record.results.push_back(
            {saved, copy.scratchName.toStdString(), digest->size, digest->sha256});
    }
    // results is not empty here because copied was not. An existing record of the same name is
    // replaced.
    auto text = formatRunRecord(record);
    if (!text) return Error{text.error()};
    return writeFileInPlace(*folder / runRecordName(record.results.front().savedName), *text,
                            Replace::Allowed);
}

void runAgain(Main& main, QWidget* parent) {
    const QString record = chooseFileToOpen(parent, openFilter(kRecordFilter));
    if (record.isEmpty()) return;
    // Parented to main, so Qt deletes it with the window; the handlers below delete it earlier,
    // once it has ended or failed to start.
    auto* rerun = new QProcess(&main);
    rerun->setProgram(toText(programFile("tarnova")));
    rerun->setArguments({"rerun", record, "--quiet"});
    // With the null device as input, anything the command tries to read gets end of file at once.
    rerun->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(rerun, &QProcess::finished, &main, [rerun, record, parent, &main] {
        const QString output = QString::fromLocal8Bit(rerun->readAllStandardOutput()).trimmed();
        const QString errors = QString::fromLocal8Bit(rerun->readAllStandardError()).trimmed();
        // A crash leaves no meaningful exit code, so it is mapped to -1, which verdict words as
        // "could not be repeated".
        const int code = rerun->exitStatus() == QProcess::NormalExit ? rerun->exitCode() : -1;
        rerun->deleteLater();
        main.setBusyPointer(false);
        inform(parent, verdict(record, code, output, errors));
    });
    QObject::connect(rerun, &QProcess::errorOccurred, &main,
                     [rerun, record, parent, &main](QProcess::ProcessError error) {
                         // Other errors, such as a crash, are followed by finished, whose handler
                         // reports them.
                         if (error != QProcess::FailedToStart) return;
                         rerun->deleteLater();
                         main.setBusyPointer(false);
                         inform(parent, "Cannot start " + rerun->program() + " to run " + record +
                                            " again: " + rerun->errorString());
                     });
    // The busy pointer goes on before start, so the handler that turns it off can only run after
    // it.
    main.setBusyPointer(true);
    rerun->start();
}

}  // namespace tarnova
