/*
 * Keeps the working directory's path as a one-line file in the scratch directory and copies a
 * run's result files from the scratch directory into it. workingDirectory() and
 * writeWorkingDirectory() read and write that line. copyResults() resolves the folder once, then
 * copies each file, collecting failures as messages rather than stopping. copiesListedIn() turns a
 * list file from the scratch directory into such copies.
 */
#include "frontend/shell/results.h"

#include <QFile>
#include <QSaveFile>
#include <system_error>

#include "common/filecopy.h"
#include "common/platform.h"
#include "frontend/shell/shellpaths.h"

namespace tarnova {

namespace {
const char* kWorkingDirectoryFile = "wkdir.txt";
}

Expected<fs::path> workingDirectory() {
    fs::path file = scratchPath(kWorkingDirectoryFile);
    QFile in(toText(file));
    if (!in.open(QIODevice::ReadOnly))
        return Error{"No working directory has been chosen (" + file.string() +
                     " cannot be read). Choose one with Utilities / Change Working Directory."};
    // Only the first line counts; CR and LF are stripped, so either line ending gives the same
    // path.
    QByteArray line = in.readLine();
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    fs::path folder = toPath(QString::fromLocal8Bit(line));
    std::error_code ec;
    // An empty line fails before the path is checked, and the error_code form keeps a bad path
    // from throwing.
    if (line.isEmpty() || !fs::is_directory(folder, ec))
        return Error{"The working directory \"" + folder.string() +
                     "\" does not exist. Choose another one with Utilities / Change Working "
                     "Directory."};
    return folder;
}

Status writeWorkingDirectory(const fs::path& folder) {
    fs::path file = scratchPath(kWorkingDirectoryFile);
    QFile out(toText(file));
    QByteArray content = toText(folder).toLocal8Bit() + "\n";
    // A short write counts as a failure, just as a failed open does.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(content) != content.size())
        return Error{"Cannot write " + file.string() + ": " + out.errorString().toStdString() +
                     "."};
    return success();
}

QStringList copyResults(const std::vector<ResultCopy>& copies) {
    QStringList failures;
    // With nothing to copy, the working directory is not looked up, so a missing one is not
    // reported.
    if (copies.empty()) return failures;
    auto folder = workingDirectory();
    // Without a working directory nothing is copied, and its error is the only failure.
    if (!folder) return {QString::fromStdString(folder.error())};
    fs::path scratch = scratchDirectory();
    for (const ResultCopy& copy : copies) {
        // Found without regard to case; a failure on one file is recorded and the rest are still
        // copied.
        auto source = findIgnoringCase(scratch, copy.scratchName.toStdString());
        fs::path target = *folder / toPath(fixedName(copy.fixedName));
        if (!source) {
            failures << QString("%1 was not found in the scratch directory %2.")
                            .arg(copy.scratchName, toText(scratch));
            continue;
        }
        if (auto copied = replaceWithCopy(*source, target); !copied)
            failures << QString::fromStdString(copied.error());
    }
    return failures;
}

std::vector<ResultCopy> copiesListedIn(const QString& listName) {
    auto list = findIgnoringCase(scratchDirectory(), listName.toStdString());
    // A missing or unreadable list means the list file itself is the only result, copied under its
    // own name.
    if (!list) return {{listName, listName}};
    auto text = readTextFile(*list);
    if (!text) return {{listName, listName}};
    std::vector<ResultCopy> copies;
    for (const QString& line : text->split('\n')) {
        // Only a plain file name: a list entry must not lead a copy out of the
        // scratch directory or the working directory.
        QString name = QString::fromStdString(fileNameOf(line.trimmed().toStdString()));
        if (!name.isEmpty() && name != "." && name != "..") copies.push_back({name, name});
    }
    return copies;
}

bool savePngWhole(const QImage& picture, const QString& file) {
    QSaveFile out(file);
    // QSaveFile replaces the target only on commit(), so a failed save leaves any earlier file
    // whole.
    return out.open(QIODevice::WriteOnly) && picture.save(&out, "PNG") && out.commit();
}

}  // namespace tarnova
