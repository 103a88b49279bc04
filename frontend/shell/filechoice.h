// Where every file dialog of the window program starts and what it lists first.
//
// A file dialog starts in the folder of the file last chosen in any file dialog of
// this run of the program; before the first choice, in the working directory. It
// never starts in the program folder, where the tools and help texts live and where
// no user keeps data. An open dialog for pattern files lists them first
// (openFilter()), a dialog for another kind of file its own filter, and every one
// ends with "All files (*)".
#pragma once

#include <QString>

class QWidget;

namespace tarnova {

inline const QString kPatternFilesFilter = "Pattern files (*.tra *.tes *.dat *.txt)";
inline const QString kAllFilesFilter = "All files (*)";

// The filter list of an open dialog in Qt's form: `own` (one or more filters
// joined by ";;"; the pattern files when empty), then "All files (*)".
QString openFilter(const QString& own = {});

// The start-folder rule on its own: `lastUsed` when it names a folder that exists,
// else `workingFolder` when it does, else `home`; the program folder never (a
// candidate equal to it is passed over).
QString startFolderFor(const QString& lastUsed, const QString& workingFolder,
                       const QString& programFolder, const QString& home);

// The rule with this run's folders: the folder of the file last chosen, else the
// working directory (wkdir.txt; `suggested` while none is chosen), else the home
// folder, passing over the program folder.
QString fileDialogFolder(const QString& suggested = {});
// Remembers the folder of a file the user chose; an empty path changes nothing.
void rememberChosenFile(const QString& path);
// Forgets it again (tests).
void forgetChosenFolder();

// An open-file or save-file dialog (prompts().openFile / saveFile) starting in
// fileDialogFolder(suggested); the path chosen, trimmed, is remembered. Empty when
// cancelled. A save dialog asks nothing about an existing file: the caller does
// (mayReplace, chooseFileToSave).
QString chooseFileToOpen(QWidget* parent, const QString& qtFilter, const QString& suggested = {});
QString chooseSaveName(QWidget* parent, const QString& qtFilter, const QString& suggested = {});

}  // namespace tarnova
