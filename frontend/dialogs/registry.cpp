/*
 * Maps each form name to a factory that builds its dialog from the Main, grouped by family.
 * registerAllDialogs calls the four groups. The MLP group also registers the two MSE plot windows,
 * one plotted against iterations and one against hidden units.
 */
#include "frontend/dialogs/registry.h"

#include <utility>

#include "frontend/dialogs/cluster/classify.h"
#include "frontend/dialogs/cluster/clustering.h"
#include "frontend/dialogs/cluster/klt.h"
#include "frontend/dialogs/mlp/pruning.h"
#include "frontend/dialogs/mlp/sizing.h"
#include "frontend/dialogs/mlp/testing.h"
#include "frontend/dialogs/mlp/training.h"
#include "frontend/dialogs/networks/featureselection.h"
#include "frontend/dialogs/networks/funclink.h"
#include "frontend/dialogs/networks/netexport.h"
#include "frontend/dialogs/networks/plntraining.h"
#include "frontend/dialogs/networks/plnuse.h"
#include "frontend/dialogs/utilities/colstats.h"
#include "frontend/dialogs/utilities/combine.h"
#include "frontend/dialogs/utilities/count.h"
#include "frontend/dialogs/utilities/delete.h"
#include "frontend/dialogs/utilities/histogram.h"
#include "frontend/dialogs/utilities/import.h"
#include "frontend/dialogs/utilities/series.h"
#include "frontend/dialogs/utilities/split.h"
#include "frontend/plots/mseplot.h"
#include "frontend/shell/mainwindow.h"
#include "frontend/shell/sizinggraph.h"

namespace tarnova {

namespace {

// Each instantiation is a separate plain function that can be stored as a Main::DialogFactory. Any
// type used with it needs a constructor that takes Main&.
template <class Dialog>
QWidget* opens(Main& main) {
    return new Dialog(main);
}

using Entry = std::pair<const char*, Main::DialogFactory>;

// Registers the entries in the order they are listed.
void registerEach(Main& main, std::initializer_list<Entry> entries) {
    for (const auto& [formName, factory] : entries) main.registerDialog(formName, factory);
}

}  // namespace

void registerAllDialogs(Main& main) {
    registerMlpDialogs(main);
    registerNetworkDialogs(main);
    registerClusterDialogs(main);
    registerUtilityDialogs(main);
}

void registerMlpDialogs(Main& main) {
    registerEach(main, {{"MlpOWO_HWO", opens<MlpTrainingDialog>},
                        {"FormSizingMlp", opens<MlpSizingDialog>},
                        {"FormMLPPruning", opens<MlpPruningDialog>},
                        {"FormFornetscore", opens<MlpTestingDialog>},
                        {"FormFornetapply", opens<MlpProcessingDialog>}});
    // SizingGraphFlag::keptSeries() is read each time the plot factory runs, not once at
    // registration.
    main.registerPlot(PlotKind::MseAgainstIteration, [](Main& m) {
        return new MsePlotWindow(m, MsePlotWindow::Series::Iterations,
                                 SizingGraphFlag::keptSeries());
    });
    main.registerPlot(PlotKind::MseAgainstHiddenUnits, [](Main& m) {
        return new MsePlotWindow(m, MsePlotWindow::Series::HiddenUnits,
                                 SizingGraphFlag::keptSeries());
    });
}

// These names match the form names the dialogs give ToolDialog, for example "FormforPLN",
// "PlnTest" and "FormForpwlapply".
void registerNetworkDialogs(Main& main) {
    registerEach(main, {{"FormforPLN", opens<PlnTrainingDialog>},
                        {"PlnTest", opens<PlnTestingDialog>},
                        {"FormForpwlapply", opens<PlnProcessingDialog>},
                        {"FormForpolynet", opens<FuncLinkTrainingDialog>},
                        {"FormForpolyscore", opens<FuncLinkTestingDialog>},
                        {"FormForpolyapply", opens<FuncLinkProcessingDialog>},
                        {"inputrankfrm", opens<FeatureSelectionDialog>},
                        {"FormForNetExport", opens<NetExportDialog>}});
}

void registerClusterDialogs(Main& main) {
    // Window types such as InverseTransformWindow go through the same opens template, so they are
    // also built from Main& alone.
    registerEach(main, {{"Selforgfrm", opens<SomDialog>},
                        {"Kmean", opens<KmeansDialog>},
                        {"ClassifyVector", opens<ClassifyDialog>},
                        {"KLTmain", opens<KltStartDialog>},
                        {"KLT1", opens<ForwardTransformDialog>},
                        {"KLTI", opens<InverseTransformWindow>}});
}

void registerUtilityDialogs(Main& main) {
    // The same pattern applies here: one form name per utility dialog or window, each built by
    // opens.
    registerEach(main, {{"FormForCount", opens<CountDialog>},
                        {"FormForDelete", opens<DeleteColumnsDialog>},
                        {"FormCombine", opens<CombineDialog>},
                        {"FormForSplit", opens<SplitDialog>},
                        {"FormForcolstats", opens<ColumnStatisticsDialog>},
                        {"FormForSerialData", opens<SerialDataDialog>},
                        {"Histfrm", opens<HistogramWindow>},
                        {"FormForImport", opens<ImportDataDialog>}});
}

}  // namespace tarnova
