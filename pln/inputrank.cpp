// inputrank: ranks the inputs of a pattern file by how strongly the outputs
// depend on them, from one piecewise linear network fitted without pruning.
#include <cstdio>
#include <vector>

#include "common/platform.h"
#include "pln/fitfile.h"
#include "pln/globalmap.h"
#include "pln/importance.h"
#include "pln/modules.h"
#include "pln/residualfile.h"
#include "pln/som.h"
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

int run() {
    JobFile jobFile = require(JobFile::open(jobFilePath()));
    TrainingJob job = readTrainingJob(jobFile, false);
    std::printf("%s\t\n", job.patternName.c_str());
    PatternReader patterns = openPatternFile(job.patternPath, size_t(job.N + job.M));
    checkModuleCounts(job);
    ResidualFile residual = require(
        ResidualFile::create("PlnRemovedGlobal.tmp", job.N, job.M, kInputrank.residualFormat));
    FitFile fitFile = require(FitFile::create("fitdata.tra", job.N, job.M));
    writeProgress(-4);

    GlobalStage global = require(runGlobalMapping(patterns, job.N, job.M, residual, kInputrank));
    writeProgress(-3);

    OutputFile summary = createFile("PlnResult.txt");
    summary.print("Total Error after Global Mapping is: %f\n\n", global.error);
    OutputFile log = createFile("Plnsimple.txt");
    Clusters clusters = require(
        somClustering(residual, global.Nv, job.N, job.K, global.w, kInputrank.printSomEpochs));
    require(countMembersByAssignment(residual, global.Nv, clusters, global.w));
    removeEmptyClusters(clusters, log.get());
    writeProgress(-2);

    PlnModules modules(kInputrank, job.M, global.Nv, global.w, std::move(clusters));
    require(modules.fit(residual, &fitFile));
    for (int k = 0; k < modules.count(); ++k)
        both(summary, "Module %d has now  %zu members \n", k, modules.members(k));
    require(modules.recountFromFitFile(fitFile));
    for (int k = 0; k < modules.count(); ++k) {
        both(summary, "Module %d has %zu members  Error %lf\n", k, modules.members(k),
             modules.moduleError(k));
    }
    const double mse = modules.moduleErrorMse();
    both(summary, "\nTotal MS Error :  %lf\n", mse);
    log.print("%d %lf\n", modules.count(), mse);

    std::vector<size_t> members;
    for (int k = 0; k < modules.count(); ++k) members.push_back(modules.members(k));
    const InputImportance ranking =
        inputImportance(modules.network(global, job.patternName), members);
    if (!ranking.anyInfluence) std::printf("\nNo input influences the outputs.\n");
    writeReport(job, ranking);
    finish(summary);
    finish(log);
    require(fitFile.close());
    writeProgress(-1);
    return 0;
}

}  // namespace

int main() { return runTool("inputrank", run); }
