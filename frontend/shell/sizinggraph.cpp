/*
 * Keeps the chosen plot and its series in scratch files. recordRun writes the flag and copies the
 * series to a kept name, due reads the flag back, and keptSeries names the copy the plot reads.
 */
#include "frontend/shell/sizinggraph.h"

#include <system_error>

#include "common/filecopy.h"
#include "common/flagfile.h"
#include "common/platform.h"
#include "frontend/shell/flagwatch.h"

namespace tarnova {

void SizingGraphFlag::recordRun(PlotKind plot) {
    const char* text = plot == PlotKind::MseAgainstHiddenUnits ? "1"
                       : plot == PlotKind::MseAgainstIteration ? "0"
                                                               : "none";
    writeFlagTextTo(scratchPath(kFileName), text);
    std::error_code ec;
    // The old copy goes even when the plot is None, so no earlier run's series outlives it. A
    // missing file only sets ec.
    fs::remove(keptSeries(), ec);
    // A series that cannot be kept is explained by the plot window when it opens.
    if (plot != PlotKind::None) (void)replaceWithCopy(scratchPath(kSeriesName), keptSeries());
}

PlotKind SizingGraphFlag::due() {
    const auto flag = readFlagLine(scratchPath(kFileName));
    const QString text = flag ? flag->line.trimmed() : QString();
    if (text == "1") return PlotKind::MseAgainstHiddenUnits;
    if (text == "0") return PlotKind::MseAgainstIteration;
    // An unreadable flag, or any other text, counts as None.
    return PlotKind::None;
}

std::filesystem::path SizingGraphFlag::keptSeries() { return scratchPath(kKeptSeriesName); }

}  // namespace tarnova
