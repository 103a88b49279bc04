// Which series "Show Graph" plots: the series of the last run that enabled it. After
// size prediction that is the MSE against the number of hidden units, after any other
// run the MSE against iteration (or the series its captions name). The choice is kept
// in the scratch file flagmlpsize.txt ("1" after size prediction, "0" otherwise), so
// that it lasts as long as the series file it describes. The hidden-units plot is
// shown once; after it, "Show Graph" falls back to the iteration plot.
#pragma once

namespace tarnova {

class SizingGraphFlag {
  public:
    static constexpr const char* kFileName = "flagmlpsize.txt";

    // A run that enables "Show Graph" has ended; `sizing` for size prediction.
    static void recordRun(bool sizing);
    // The hidden-units plot has been shown.
    static void recordSizingPlotShown() { recordRun(false); }
    // Whether the next "Show Graph" plots the MSE against the number of hidden units.
    static bool sizingPlotDue();
};

}  // namespace tarnova
