// Run records of the window program: every run that ends with results copied into
// the working directory leaves "<first result>.run" beside them (the format of
// cli/runrecord.h, shared with the `tarnova` command), and "Run Again..." repeats
// the run of a record and says whether the results came out byte-identical.
#pragma once

#include <QString>
#include <vector>

#include "cli/runrecord.h"
#include "frontend/shell/results.h"

class QWidget;

namespace tarnova {

class Main;

// Writes the record of a finished run into the working directory: `record` with its
// tool, job and times filled in, `copied` the results that reached the working
// directory. Nothing is written for a run without copied results. A failure names
// the record file and the reason.
Status leaveRunRecord(RunRecord record, const std::vector<ResultCopy>& copied);

// "Run Again...": asks for a record (starting in the working directory) and runs
// `tarnova rerun` on it in the background, without a shell (the hourglass on `main`
// meanwhile); the verdict (identical, different, or why it could not run) and the
// command's report come in a message to `parent`.
void runAgain(Main& main, QWidget* parent);

}  // namespace tarnova
