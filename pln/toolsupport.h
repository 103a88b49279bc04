// What the PLN programs share around the core: the job of the training tools,
// flag writes that wait for the flag file, and files opened with the messages
// the tools print.
#pragma once

#include <cstdio>
#include <string>

#include "common/jobfile.h"
#include "common/patterns.h"
#include "common/tool.h"
#include "pln/fitfile.h"
#include "pln/globalmap.h"
#include "pln/residualfile.h"
#include "pln/solver.h"
#include "pln/som.h"
#include "pln/variant.h"

namespace tarnova::pln {

// The console lines the tools print for what the core tells while it works:
// the solver's zero denominators, the SOM's epochs, and each empty cluster
// removed (also written to `log` when given).
SolverObserver consoleSolverNotes();
ClusteringObserver consoleClusteringNotes(std::FILE* log);

// Writes a flag value, retrying while the file cannot be opened; a flag file
// that stays unwritable for long stops the tool with a message.
void writeProgress(int value);

// The job of pwlfit and netwidth: pattern file, N, M, clusters to start with and
// the module count at which pruning stops. inputrank's job has no `Kmin`.
struct TrainingJob {
    std::string patternPath;  // quotes removed
    std::string patternName;  // after the last separator
    int N = 0;
    int M = 0;
    int K = 0;
    int Kmin = 1;
};

// Reads the job's fields in order; refuses N or M below 1 (nothing to read).
TrainingJob readTrainingJob(JobFile& job, bool withKmin);

// Refuses more clusters to start with than the tool allows (-99 in the flag
// file), K below 1 and a Kmin outside 1 .. K.
void checkModuleCounts(const TrainingJob& job, const ToolVariant& variant);

// What a training tool has once its first stages ran: the residual file, the
// fit file, the global stage, and the two logs of its current directory
// ("PlnResult.txt" with the global error, "Plnsimple.txt").
struct TrainingStart {
    ResidualFile residual;
    FitFile fitFile;
    GlobalStage global;
    OutputFile summary;
    OutputFile log;
    Clusters clusters;
};

// Creates the residual and fit files (flag -4), runs the global mapping stage
// (flag -3), creates the logs, clusters the normalised inputs and removes the
// empty clusters (flag -2).
TrainingStart startTraining(const TrainingJob& job, PatternReader& patterns,
                            const ToolVariant& variant);

// Closes the logs and the fit file.
void finishTraining(TrainingStart& start);

// Opens a pattern file of `valuesPerPattern` numbers with the text-to-number
// conversion; when it cannot be opened, prints "<path> file could not be opened"
// and stops.
PatternReader openPatternFile(const std::string& path, size_t valuesPerPattern);

// Creates an output file or stops with a message naming it.
OutputFile createFile(const std::filesystem::path& file, const char* mode = "w");

// Closes a file, stopping with a message when its content did not reach the disk.
void finish(OutputFile& file);

}  // namespace tarnova::pln
