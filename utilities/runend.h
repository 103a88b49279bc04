// What the six utility programs share around their work: the scratch files
// they write, and the end of a successful run.
#pragma once

#include "utilities/dataoutput.h"

namespace tarnova::utilities {

// The scratch files a run may write, named for messages about clashes.
NamedFile jobFileNamed();
NamedFile flagFileNamed();
NamedFile reportFileNamed();

// Writes the end value -1 to the flag file; a flag file that cannot be written
// is a failure of the run (the front end would wait for it).
void finishRun();

}  // namespace tarnova::utilities
