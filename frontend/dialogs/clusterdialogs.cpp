/*
 * Registers the six clustering, classification and KLT dialogs with the main window, each under a
 * form name together with a factory that builds a new dialog for the Main it is given.
 */
#include "frontend/dialogs/cluster_classify.h"
#include "frontend/dialogs/cluster_clustering.h"
#include "frontend/dialogs/cluster_klt.h"
#include "frontend/dialogs/registry.h"
#include "frontend/shell/mainwindow.h"

namespace tarnova {

void registerClusterDialogs(Main& main) {
    // The names are the form names the dialogs pass to ToolDialog, as Selforgfrm, Kmean and
    // ClassifyVector show.
    main.registerDialog("Selforgfrm", [](Main& m) { return new SomDialog(m); });
    main.registerDialog("Kmean", [](Main& m) { return new KmeansDialog(m); });
    main.registerDialog("ClassifyVector", [](Main& m) { return new ClassifyDialog(m); });
    main.registerDialog("KLTmain", [](Main& m) { return new KltStartDialog(m); });
    main.registerDialog("KLT1", [](Main& m) { return new ForwardTransformDialog(m); });
    main.registerDialog("KLTI", [](Main& m) { return new InverseTransformWindow(m); });
}

}  // namespace tarnova
