// Which plot "Show Graph" opens: the plot of the run whose report the results pane
// shows. After size prediction that is the MSE against the number of hidden units,
// after another run that enables "Show Graph" the MSE against iteration (or the
// series its captions name), and after any other run that loads a report none at
// all. The choice is kept in the scratch file flagmlpsize.txt ("1" after size
// prediction, "0" for the iteration plot, "none"), and the run's series is copied
// beside it at the run's end, so that the plot does not change when a later run
// that fails, or does not replace the report, writes resultfordisplay.txt again.
// The plot can be opened as often as the user likes while its run is shown.
#pragma once

#include <filesystem>

#include "frontend/shell/mainwindow.h"

namespace tarnova {

class SizingGraphFlag {
  public:
    static constexpr const char* kFileName = "flagmlpsize.txt";
    static constexpr const char* kSeriesName = "resultfordisplay.txt";
    static constexpr const char* kKeptSeriesName = "shownseries.txt";

    // A run that loads its report has ended; `plot` is the plot it leaves (None:
    // nothing to plot). The run's series is kept with it.
    static void recordRun(PlotKind plot);
    // The plot of the shown run.
    static PlotKind due();
    // The series the plot of the shown run draws.
    static std::filesystem::path keptSeries();
};

}  // namespace tarnova
