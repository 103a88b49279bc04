// The window program. Built twice from this file: `Tarnova`, and `Brellin` with
// TARNOVA_BRELLIN_EDITION defined.
#include <QApplication>

#include "frontend/dialogs/registry.h"
#include "frontend/shell/edition.h"
#include "frontend/shell/mainwindow.h"
#include "frontend/shell/startup.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
#ifdef TARNOVA_BRELLIN_EDITION
    tarnova::setEdition(tarnova::brellinEdition());
#endif
    QApplication::setApplicationName(tarnova::edition().programTitle);
    tarnova::Main window(tarnova::edition());
    tarnova::registerAllDialogs(window);
    tarnova::Startup startup(window);
    startup.begin();
    return app.exec();
}
