/*
 * Names the three scratch files for clash messages, and writes the flag's end value -1 once a run
 * has succeeded.
 */
#include "utilities/runend.h"

#include "common/flagfile.h"
#include "common/platform.h"
#include "common/tool.h"

namespace tarnova::utilities {

NamedFile jobFileNamed() { return {"job file", jobFilePath()}; }
NamedFile flagFileNamed() { return {"flag file", flagFilePath()}; }
NamedFile reportFileNamed() { return {"report file", reportFilePath()}; }

void finishRun() { requireFlagWritten(writeFlag(-1)); }

}  // namespace tarnova::utilities
