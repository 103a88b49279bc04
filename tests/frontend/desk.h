// The main window as a dialog test uses it: dialogs registered, tools taken from
// the build's bin folder, a scratch and a working directory of its own, and
// recorded answers in place of every message box and file chooser.
#pragma once

#include "frontend/dialogs/registry.h"
#include "frontend/shell/edition.h"
#include "frontend/shell/mainwindow.h"
#include "frontend/shell/tooldialog.h"
#include "tests/frontend/fixture.h"

namespace tarnova::testing {

struct Desk {
    Folders folders;
    RecordedPrompts answers;
    Main main{tarnovaEdition()};

    explicit Desk(void (*registerDialogs)(Main&) = registerAllDialogs) {
        folders.chooseWorkingDirectory();
        setFrontendProgramFolder(toPath(TARNOVA_BIN_DIR));
        registerDialogs(main);
    }
    ~Desk() { setFrontendProgramFolder({}); }

    ToolDialog* open(const QString& formName) {
        auto* dialog = qobject_cast<ToolDialog*>(main.openDialog(formName));
        if (!dialog) qFatal("%s is not registered", qPrintable(formName));
        return dialog;
    }
    QByteArray job() const { return readFile(folders.inScratch("temp.txt")); }
};

}  // namespace tarnova::testing
