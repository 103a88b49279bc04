/*
 * Maps each utility form name to a factory that builds its window on the Main it is given. Main
 * can then create any of these dialogs from the name alone. The names match those the dialogs pass
 * to UtilityDialog, as in "FormForSplit" and "FormForSerialData".
 */
#include "frontend/dialogs/registry.h"
#include "frontend/dialogs/utility_colstats.h"
#include "frontend/dialogs/utility_combine.h"
#include "frontend/dialogs/utility_count.h"
#include "frontend/dialogs/utility_delete.h"
#include "frontend/dialogs/utility_histogram.h"
#include "frontend/dialogs/utility_series.h"
#include "frontend/dialogs/utility_split.h"
#include "frontend/shell/mainwindow.h"

namespace tarnova {

void registerUtilityDialogs(Main& main) {
    main.registerDialog("FormForCount", [](Main& m) { return new CountDialog(m); });
    main.registerDialog("FormForDelete", [](Main& m) { return new DeleteColumnsDialog(m); });
    main.registerDialog("FormCombine", [](Main& m) { return new CombineDialog(m); });
    main.registerDialog("FormForSplit", [](Main& m) { return new SplitDialog(m); });
    main.registerDialog("FormForcolstats", [](Main& m) { return new ColumnStatisticsDialog(m); });
    // Each lambda returns a new object on every call; nothing here keeps or reuses it.
    main.registerDialog("FormForSerialData", [](Main& m) { return new SerialDataDialog(m); });
    main.registerDialog("Histfrm", [](Main& m) { return new HistogramWindow(m); });
}

}  // namespace tarnova
