/*
 * Registers the five MLP dialogs with the main window under the same names their constructors pass
 * to ToolDialog, plus two MSE plot windows, one for each series. Each factory builds a new window
 * when it is called.
 */
#include "frontend/dialogs/mlp_pruning.h"
#include "frontend/dialogs/mlp_sizing.h"
#include "frontend/dialogs/mlp_testing.h"
#include "frontend/dialogs/mlp_training.h"
#include "frontend/dialogs/registry.h"
#include "frontend/plots/mseplot.h"
#include "frontend/shell/mainwindow.h"

namespace tarnova {

void registerMlpDialogs(Main& main) {
    // The key matches the name given in the dialog's constructor, here "MlpOWO_HWO" for the
    // training dialog.
    main.registerDialog("MlpOWO_HWO", [](Main& m) { return new MlpTrainingDialog(m); });
    main.registerDialog("FormSizingMlp", [](Main& m) { return new MlpSizingDialog(m); });
    main.registerDialog("FormMLPPruning", [](Main& m) { return new MlpPruningDialog(m); });
    main.registerDialog("FormFornetscore", [](Main& m) { return new MlpTestingDialog(m); });
    main.registerDialog("FormFornetapply", [](Main& m) { return new MlpProcessingDialog(m); });
    main.registerPlot(PlotKind::MseAgainstIteration, [](Main& m) {
        return new MsePlotWindow(m, MsePlotWindow::Series::Iterations);
    });
    main.registerPlot(PlotKind::MseAgainstHiddenUnits, [](Main& m) {
        return new MsePlotWindow(m, MsePlotWindow::Series::HiddenUnits);
    });
}

}  // namespace tarnova
