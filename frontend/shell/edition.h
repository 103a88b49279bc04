// The two builds of the front end. `Tarnova` and `Brellin` are the same sources;
// everything in which they differ is one of these settings, chosen once by the
// program's main() with setEdition().
#pragma once

#include <QString>
#include <QStringList>

namespace tarnova {

struct StatusPanel {
    QString text;  // initial text
    QString tooltip;
};

struct Edition {
    QString programTitle;   // splash, About box, default message box title
    QString windowCaption;  // caption of the main window
    // Title label text that never changes; empty when menu commands set the title.
    QString fixedTitle;
    // Panels before the clock, in order; the clock panel comes last.
    QList<StatusPanel> statusPanels;
    QString clockTooltip;
    bool hasWorkingDirectoryPanel = true;
    // Menu commands set the title and empty the results pane before opening a dialog.
    bool menuCommandsSetTitle = true;
    // The extra "&Directory Listing" command (loads DIRECTORY.TXT).
    bool hasDirectoryListing = false;
    // A tool dialog's cancel button turns into "Close" once a run has started;
    // when false it stays "Cancel" and only closes the dialog.
    bool cancelBecomesClose = true;
    // Live clustering plots: mark radii in twips, whether window events run during
    // the exchange, and whether "Close Graph" stops the tool (and writes -2).
    int errorMarkRadiusTwips = 65;
    int centerMarkRadiusTwips = 65;
    bool livePlotLetsEventsRun = true;
    bool closeGraphStopsTool = true;
    // Message when a tool program cannot be started; some tools have their own.
    QString cannotStartMessage;
    QString cannotStartMessageForSome;
    QStringList programsWithOwnCannotStartMessage;

    QString cannotStart(const QString& program) const {
        return programsWithOwnCannotStartMessage.contains(program) ? cannotStartMessageForSome
                                                                   : cannotStartMessage;
    }
};

const Edition& tarnovaEdition();
const Edition& brellinEdition();

// The edition of the running program (Tarnova until setEdition() is called).
const Edition& edition();
void setEdition(const Edition& chosen);

}  // namespace tarnova
