// The main window's menu tree as one table: the menu bar is built from it, and a
// test compares it caption by caption with the tree the users know.
#pragma once

#include <QString>
#include <QStringList>
#include <map>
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

// The texts the menus show, in Qt's form (the first "&" of a caption marks its access
// key, any later "&" is shown as written: "&Time & Series" -> "&Time && Series"), by the entry's
// captions joined with "/" (submenus included). Each menu's access keys are unique: where two
// captions of one menu mark the same letter, the first keeps it and the later one's mark moves, its
// words unchanged, to the first letter that starts one of its later words, else to the first of its
// letters, that no caption of that menu marks ("&Count Number of Patterns" after "&Change Working
// Directory" shows as "Count &Number of Patterns"). The table's captions stay as written; they name
// the entries.
std::map<QString, QString> shownMenuTexts(const std::vector<MenuEntry>& table);

// The access key of a text in Qt's form (lower case), or nothing.
QChar accessKeyOf(const QString& qtText);

}  // namespace tarnova
