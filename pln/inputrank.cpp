// inputrank: ranks the inputs of a pattern file by how strongly the outputs
// depend on them, from one piecewise linear network fitted without pruning.
#include <cstdio>
#include <vector>

#include "common/platform.h"
#include "pln/importance.h"
#include "pln/modules.h"
#include "pln/toolsupport.h"

namespace {

using namespace tarnova;
using namespace tarnova::pln;

// The same line on the console and in the summary file.
template <class... Values>
void both(OutputFile& summary, const char* format, Values... values) {
    std::printf(format, values...);
    summary.print(format, values...);
}

void writeReport(const TrainingJob& job, const InputImportance& ranking) {
    // The ranking report gives one line per input: its index and its fraction of the total slope.
    OutputFile report = createFile(scratchPath("resultinputrank.txt"));
    report.print("The File Name is : %s\t\n\n", job.patternName.c_str());
    report.print("This is the feature selection program.\n\n");
    for (size_t i = 0; i < ranking.importance.size(); ++i) {
        report.print("The [%zu]th input has importance weights:\t\t%f\n", i, ranking.importance[i]);
    }
    if (!ranking.anyInfluence) {
        report.print(
            "\nNo input influences the outputs: every slope of the fitted network is 0.\n");
    }
    finish(report);
}

// Reads the job, fits the modules once without deleting any, reports their members and errors, and
// writes the input ranking.
int run() {
    JobFile jobFile = require(JobFile::open(jobFilePath()));
    TrainingJob job = readTrainingJob(jobFile, false);
    std::printf("%s\t\n", job.patternName.c_str());
    PatternReader patterns = openPatternFile(job.patternPath, size_t(job.N + job.M));
    checkModuleCounts(job, kInputrank);
    TrainingStart start = startTraining(job, patterns, kInputrank);
    const GlobalStage& global = start.global;
    OutputFile& summary = start.summary;

    PlnModules modules(kInputrank, job.M, global.Nv, global.w, std::move(start.clusters),
                       consoleSolverNotes());
    // The fit file is passed so pass B can record its lines there; the member counts printed next
    // are those of this fit.
    require(modules.fit(start.residual, &start.fitFile));
    for (int k = 0; k < modules.count(); ++k)
        both(summary, "Module %d has now  %zu members \n", k, modules.members(k));
    // The recount reads those lines back, so the counts and errors printed next, and the members
    // given to inputImportance, are the figures written to the file (errors to six decimals).
    require(modules.recountFromFitFile(start.fitFile));
    for (int k = 0; k < modules.count(); ++k) {
        both(summary, "Module %d has %zu members  Error %lf\n", k, modules.members(k),
             modules.moduleError(k));
    }
    // moduleErrorMse sums the recounted errors whatever pair rule the fit used.
    const double mse = modules.moduleErrorMse();
    both(summary, "\nTotal MS Error :  %lf\n", mse);
    start.log.print("%d %lf\n", modules.count(), mse);

    std::vector<size_t> members;
    // members is built in module order, so entry k matches module k of the network.
    for (int k = 0; k < modules.count(); ++k) members.push_back(modules.members(k));
    const InputImportance ranking =
        inputImportance(modules.network(global, job.patternName), members);
    if (!ranking.anyInfluence) std::printf("\nNo input influences the outputs.\n");
    writeReport(job, ranking);
    finishTraining(start);
    writeProgress(-1);
    return 0;
}

}  // namespace

int main() { return runTool("inputrank", run); }
