#include "frontend/shell/sizinggraph.h"

#include "common/flagfile.h"
#include "common/platform.h"
#include "frontend/shell/flagwatch.h"

namespace tarnova {

void SizingGraphFlag::recordRun(bool sizing) {
    writeFlagTextTo(scratchPath(kFileName), sizing ? "1" : "0");
}

bool SizingGraphFlag::sizingPlotDue() {
    auto flag = readFlagLine(scratchPath(kFileName));
    return flag && flag->line.trimmed() == "1";
}

}  // namespace tarnova
