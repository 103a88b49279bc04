/*
 * Builds the settings of the two builds and keeps track of the one in force. Brellin's settings
 * start as a copy of Tarnova's and override what differs, and each is built once, on first use,
 * into a function-local static. setEdition() only stores the address it is given, and edition()
 * falls back to Tarnova's settings while none is stored.
 */
#include "frontend/shell/edition.h"

namespace tarnova {

namespace {

const QString kTrainingDataTooltip = "Show the Name of the Training Data";
const QString kNameTooltip = "Shows the Name of the Software";

Edition makeTarnova() {
    Edition e;
    e.programTitle = "Tarnova";
    e.windowCaption = "Tarnova";
    e.statusPanels = {{"Tarnova", kNameTooltip},
                      {"Training Data: ", kTrainingDataTooltip},
                      {"Working Directory: ", "Shows the current working directory"}};
    e.clockTooltip = "Show the System Time";
    e.cannotStartMessage = "Cannot Locate the EXE file!";
    // With both messages equal, cannotStart() gives the same text for every program.
    e.cannotStartMessageForSome = e.cannotStartMessage;
    return e;
}

Edition makeBrellin() {
    // Fields not reassigned below, such as clockTooltip, keep Tarnova's values.
    Edition e = makeTarnova();
    e.programTitle = "Brellin";
    e.windowCaption = "Neural NetWord Training Software";
    e.fixedTitle = "Neural Network Training Program";
    e.statusPanels = {{"Neural NetWork Traning Software", kNameTooltip},
                      {"Training Data :", kTrainingDataTooltip}};
    e.hasWorkingDirectoryPanel = false;
    e.menuCommandsSetTitle = false;
    e.hasDirectoryListing = true;
    e.cancelBecomesClose = false;
    e.errorMarkRadiusTwips = 100;
    e.centerMarkRadiusTwips = 130;
    e.livePlotLetsEventsRun = false;
    e.closeGraphStopsTool = false;
    e.cannotStartMessage =
        "Please make sure that the application program you are refering is true!";
    e.cannotStartMessageForSome =
        "Please make sure that the application program you are refering exist!";
    // cannotStart() gives these three programs the "exist" message and every other program the one
    // above.
    e.programsWithOwnCannotStartMessage = {"inputrank", "colbins", "mapgroup"};
    return e;
}

const Edition* current = nullptr;

}  // namespace

const Edition& tarnovaEdition() {
    static const Edition e = makeTarnova();
    return e;
}

const Edition& brellinEdition() {
    static const Edition e = makeBrellin();
    return e;
}

const Edition& edition() { return current ? *current : tarnovaEdition(); }

void setEdition(const Edition& chosen) { current = &chosen; }

}  // namespace tarnova
