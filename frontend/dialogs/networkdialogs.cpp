/*
 * Registers the seven network dialogs with Main, each under the name it passes to ToolDialog, with
 * a factory that builds a new dialog for the Main it is given.
 */
#include "frontend/dialogs/network_featureselection.h"
#include "frontend/dialogs/network_funclink.h"
#include "frontend/dialogs/network_plntraining.h"
#include "frontend/dialogs/network_plnuse.h"
#include "frontend/dialogs/registry.h"
#include "frontend/shell/mainwindow.h"

namespace tarnova {

// Each factory uses the Main handed to it at creation time and captures nothing, not even this
// function's main.
void registerNetworkDialogs(Main& main) {
    main.registerDialog("FormforPLN", [](Main& m) { return new PlnTrainingDialog(m); });
    main.registerDialog("PlnTest", [](Main& m) { return new PlnTestingDialog(m); });
    main.registerDialog("FormForpwlapply", [](Main& m) { return new PlnProcessingDialog(m); });
    main.registerDialog("FormForpolynet", [](Main& m) { return new FuncLinkTrainingDialog(m); });
    main.registerDialog("FormForpolyscore", [](Main& m) { return new FuncLinkTestingDialog(m); });
    main.registerDialog("FormForpolyapply",
                        [](Main& m) { return new FuncLinkProcessingDialog(m); });
    main.registerDialog("inputrankfrm", [](Main& m) { return new FeatureSelectionDialog(m); });
}

}  // namespace tarnova
