/*
 * Chooses where file dialogs start and which filters they list, and remembers the user's last
 * choice. chosenFolder() holds the folder of the file last chosen in this run. fileDialogFolder()
 * passes it, the working directory (or the caller's suggestion) and the program folder to
 * startFolderFor(). The choose functions open a dialog there through prompts(), then trim the path
 * and remember its folder.
 */
#include "frontend/shell/filechoice.h"

#include <QDir>
#include <QFileInfo>

#include "frontend/shell/prompts.h"
#include "frontend/shell/results.h"
#include "frontend/shell/shellpaths.h"

namespace tarnova {

namespace {

QString& chosenFolder() {
    static QString folder;
    return folder;
}

// Empty paths never match, so an empty program folder passes over nothing. Both sides are made
// absolute and cleaned, so "a/b/../c" and "a/c" compare equal.
bool sameFolder(const QString& a, const QString& b) {
    return !a.isEmpty() && !b.isEmpty() &&
           QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
               QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

// A cancelled dialog gives an empty path, which leaves the remembered folder as it was.
QString trimmedChoice(const QString& path) {
    const QString chosen = path.trimmed();
    rememberChosenFile(chosen);
    return chosen;
}

}  // namespace

QString openFilter(const QString& own) {
    return (own.isEmpty() ? kPatternFilesFilter : own) + ";;" + kAllFilesFilter;
}

QString startFolderFor(const QString& lastUsed, const QString& workingFolder,
                       const QString& programFolder, const QString& home) {
    for (const QString& candidate : {lastUsed, workingFolder}) {
        if (candidate.isEmpty() || !QFileInfo(candidate).isDir()) continue;
        if (sameFolder(candidate, programFolder)) continue;
        return candidate;
    }
    return home;
}

QString fileDialogFolder(const QString& suggested) {
    auto working = workingDirectory();
    return startFolderFor(chosenFolder(), working ? toText(*working) : suggested,
                          toText(frontendProgramFolder()), QDir::homePath());
}

void rememberChosenFile(const QString& path) {
    if (!path.isEmpty()) chosenFolder() = QFileInfo(path).absolutePath();
}

void forgetChosenFolder() { chosenFolder().clear(); }

QString chooseFileToOpen(QWidget* parent, const QString& qtFilter, const QString& suggested) {
    return trimmedChoice(prompts().openFile(parent, fileDialogFolder(suggested), qtFilter));
}

QString chooseSaveName(QWidget* parent, const QString& qtFilter, const QString& suggested) {
    return trimmedChoice(prompts().saveFile(parent, fileDialogFolder(suggested), qtFilter));
}

}  // namespace tarnova
