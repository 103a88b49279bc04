// The main window's menu tree as one table: the menu bar is built from it, and a
// test compares it caption by caption with the tree the users know.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace tarnova {

struct Edition;

enum class MenuCommand {
    Submenu,  // a submenu (listed only where it needs a setting, e.g. disabled)
    Separator,
    OpenDialog,              // target: the dialog's form name
    ChangeWorkingDirectory,  // the working-directory dialog, modeless
    ViewAsciiFile,
    Help,              // target: the help file
    DirectoryListing,  // target: the listing file
    ClearMainForm,
    RunAgain,  // repeats the run of a run record (runrecords.h)
    Exit,
    Contact,
    Authors,
    About,
    Nothing,  // an entry without an action (kept disabled)
};

struct MenuEntry {
    QStringList
        path;  // captions from the menu bar down; the entry's own last ("-" for a separator)
    MenuCommand command = MenuCommand::Nothing;
    QString target;  // form name or file name
    QString title;   // text for the Title label; empty: the title is left alone
    bool disabled = false;
    bool maximized = false;  // the dialog opens maximized
};

// The entries in menu order (a submenu appears where its first entry does).
std::vector<MenuEntry> menuTable(const Edition& edition);

}  // namespace tarnova

namespace tarnova {

// The text Qt needs for a caption: the first "&" marks the access key, any later
// "&" is shown as written ("&Time & Series" -> "&Time && Series").
QString qtMenuText(const QString& caption);

}  // namespace tarnova
