// Every modal question the front end asks goes through these replaceable functions,
// so that tests answer them without a person (and without a nested event loop).
//
//     prompts().ask = [](QWidget*, const QString&, const QString&) { return true; };
//
// Dialogs call inform()/ask()/chooseFileToOpen() below rather than QMessageBox or
// QFileDialog directly.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace tarnova {

struct Prompts {
    // A message box with an OK button.
    std::function<void(QWidget* parent, const QString& title, const QString& text)> inform;
    // The same with the warning icon and `details` behind its "Show Details..." button
    // (nothing there when empty): a tool that failed.
    std::function<void(QWidget* parent, const QString& title, const QString& text,
                       const QString& details)>
        warn;
    // A Yes/No message box; true for Yes.
    std::function<bool(QWidget* parent, const QString& title, const QString& question)> ask;
    // An open-file or save-file dialog; an empty text when cancelled. `filter` is in
    // Qt's form (see qtFileFilter()).
    std::function<QString(QWidget* parent, const QString& folder, const QString& filter)> openFile;
    std::function<QString(QWidget* parent, const QString& folder, const QString& filter)> saveFile;
};

// The functions in use; the defaults show real dialogs.
Prompts& prompts();
// Back to the real dialogs.
void restoreDefaultPrompts();

// Shortcuts; an empty title means the program title.
void inform(QWidget* parent, const QString& text, const QString& title = {});
bool ask(QWidget* parent, const QString& question, const QString& title = {});
void warn(QWidget* parent, const QString& text, const QString& details);

// The question before a window's close box stops the tool it follows.
bool confirmStop(QWidget* parent);

// The confirmation before a run: Yes/No, title "Conformation".
bool confirmStart(QWidget* parent, const QString& question);

// Whether `file` may be written: true when it does not exist, otherwise the answer
// to "<file> exists. Replace it?". Every file the user names for output goes
// through here, so that none is replaced unasked.
bool mayReplace(QWidget* parent, const QString& file);
// A save-file dialog starting where filechoice.h says (`folder` stands in for a
// working directory not chosen yet), then mayReplace(): the chosen path (trimmed,
// ending in `extension` when one is given), or an empty text when cancelled or when
// the user keeps the existing file.
QString chooseFileToSave(QWidget* parent, const QString& folder, const QString& filter,
                         const QString& extension = {});

// "Text Files (*.txt)|*.txt|All Files (*.*)|*.*" -> "Text Files (*.txt);;All Files (*)":
// the description of each pair with its own pattern, "*.*" meaning every file.
QString qtFileFilter(const QString& pairs);

}  // namespace tarnova
