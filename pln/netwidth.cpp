// netwidth: predicts the MSE an MLP could reach per number of hidden units, from
// a piecewise linear network pruned from 12 modules down to 1.
#include <cstdio>
#include <vector>

#include "common/platform.h"
#include "pln/modules.h"
#include "pln/pruning.h"
#include "pln/sizing.h"
#include "pln/toolsupport.h"

namespace {

using namespace tarnova;
using namespace tarnova::pln;

// The files hold every entry but the last, which is shown on the console only;
// a list of the global entry alone is written whole.
void writeResults(const TrainingJob& job, const HiddenUnitList& list) {
    // With a first count the last entry is left out of both files, so five entries give four lines
    // each; without one the whole list is written.
    const size_t written = list.hasFirstCount ? list.entries.size() - 1 : list.entries.size();
    OutputFile report = createFile(reportFilePath());
    OutputFile series = createFile(plotSeriesFilePath());
    report.print("\tData File Name:  \n");
    report.print("\n\t%s\n\n", job.patternPath.c_str());
    report.print("\n----------------------MLP Network Size Prediction-------------------\n");
    report.print("\n\tNo. of Hidden Unit(s) in MLP \t\t\t Predicted MSE\n");
    report.print("\n---------------------********networks extracted***-------------------\n");
    for (size_t i = 0; i < written; ++i) {
        report.print("\t%d \t\t\t\t\t\t\t %f\n", list.entries[i].hidden, list.entries[i].mse);
        // The series file puts the hidden-unit count and the MSE on separate lines, one pair per
        // entry.
        series.print("%d\n%f\n", list.entries[i].hidden, list.entries[i].mse);
    }
    report.print("\n----------------------MLP Network Size Prediction-------------------\n");
    finish(report);
    finish(series);
}

void printListings(const HiddenUnitList& list) {
    const size_t n = list.entries.size();
    // H and E are printed up to index n, one past the entry count, bounded by the length of H.
    for (size_t c = 0; c <= n && c < list.H.size(); ++c)
        std::printf("%d     %f\n", list.H[c], list.E[c]);
    for (const auto& entry : list.entries) std::printf("%d     %f\n", entry.hidden, entry.mse);
    if (!list.hasFirstCount) {
        std::printf(
            "No network of 1 to %zu modules corresponds to an MLP with hidden units, so only the "
            "global map (0 hidden units) is listed.\n",
            list.H.size() - 2);
    }
}

// Prunes with pruneRefittingEveryOther down to job.Kmin, turns the error for each module count
// into a hidden-unit list, prints it and writes the report and series files.
int run() {
    JobFile jobFile = require(JobFile::open(jobFilePath()));
    TrainingJob job = readTrainingJob(jobFile, true);
    PatternReader patterns = openPatternFile(job.patternPath, size_t(job.N + job.M));
    checkModuleCounts(job, kNetwidth);

    TrainingStart start = startTraining(job, patterns, kNetwidth);
    const GlobalStage& global = start.global;

    PlnModules modules(kNetwidth, job.M, global.Nv, global.w, std::move(start.clusters),
                       consoleSolverNotes());
    // K is read before pruning, as the starting module count that hiddenUnitList takes.
    const int K = modules.count();
    PruningSteps steps;
    steps.beforeDeletion = writeProgress;
    steps.afterDeletion = [](const PlnModules& pruned) {
        // Called after a deletion, so count() + 1 is the number of modules before it.
        std::printf("%d", pruned.count() + 1);
        return success();
    };
    std::vector<double> E =
        require(pruneRefittingEveryOther(modules, start.residual, job.Kmin, steps));
    // Slot 0 of E takes the error of the global map alone.
    E[0] = global.error;

    const HiddenUnitList list = hiddenUnitList(std::move(E), job.N, job.M, K, job.Kmin);
    printListings(list);
    writeResults(job, list);
    finishTraining(start);
    writeProgress(-1);
    // The residual file is removed only after finishTraining, as its last use.
    start.residual.remove();
    return 0;
}

}  // namespace

int main() { return runTool("netwidth", run); }
