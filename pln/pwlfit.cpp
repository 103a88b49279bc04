// pwlfit: trains a piecewise linear network on a pattern file and prunes it one
// module at a time, writing a weights file and recording the MSE at every size.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/platform.h"
#include "pln/modules.h"
#include "pln/pruning.h"
#include "pln/toolsupport.h"
#include "pln/weightsfile.h"

namespace {

using namespace tarnova;
using namespace tarnova::pln;

// errno is read right after the failed open, so the printing before fail() cannot change the
// reason that is reported.
JobFile openJob() {
    auto job = JobFile::open(jobFilePath());
    if (!job) {
        const int reason = errno;
        std::printf("i'm here!");
        fail(jobFilePath().string() + ": " + std::strerror(reason));
    }
    return std::move(job).value();
}

// E[i] for i = Kmin-1 .. while set: the table of MSE against the number of modules.
void writeResults(const TrainingJob& job, const std::vector<double>& E) {
    OutputFile report = createFile(reportFilePath());
    OutputFile series = createFile(plotSeriesFilePath());
    report.print("\tThe Data File Name:  \n");
    report.print("\n\t%s\n\n", job.patternPath.c_str());
    report.print("\n----------------------Piecewise Linear Mapping Networks-------------------\n");
    report.print("\n\tNo. of Cluster(s) to Map \t\t\t\t  MSE\n");
    report.print("\n---------------------***********************************-------------------\n");
    // The table starts at row Kmin-1, which run() sets to the global-only error. It stops at the
    // first zero, so a count that was never fitted ends it early.
    for (int i = job.Kmin - 1; i < job.K && E[size_t(i)] != 0.0; ++i) {
        report.print("\t%d \t\t\t\t\t\t\t %f\n", i, E[size_t(i)]);
        series.print("%f\n", E[size_t(i)]);
    }
    report.print("\n----------------------Piecewise Linear Mapping Networks-------------------\n");
    finish(report);
    finish(series);
}

// Reads the training job and starts training, which supplies the global stage, the clusters, the
// residual and the log. It then prunes with a refit after each deletion, writing a weights file
// per count, and finally writes the MSE table and removes the residual.
int run() {
    JobFile jobFile = openJob();
    TrainingJob job = readTrainingJob(jobFile, true);
    std::printf("%s\t\n", job.patternName.c_str());
    PatternReader patterns = openPatternFile(job.patternPath, size_t(job.N + job.M));
    checkModuleCounts(job, kPwlfit);

    OutputFile weightsList = createFile(scratchPath("wtfordisp.txt"), "a+");
    TrainingStart start = startTraining(job, patterns, kPwlfit);
    const GlobalStage& global = start.global;

    PlnModules modules(kPwlfit, job.M, global.Nv, global.w, std::move(start.clusters),
                       consoleSolverNotes());
    PruningSteps steps;
    steps.beforeDeletion = writeProgress;
    // Each pruned size gets a weights file named after its module count, such as 6.wts. That name
    // is appended to the list and flushed at once, so the list stays current while pruning goes
    // on.
    steps.afterDeletion = [&](const PlnModules& pruned) {
        const std::string size = std::to_string(pruned.count());
        weightsList.print("%s.wts\n", size.c_str());
        std::fflush(weightsList.get());
        std::printf("\n Writing weights to %s \n", size.c_str());
        return writeWeightsFile(scratchPath(size + ".wts"),
                                pruned.network(global, job.patternName));
    };
    std::vector<double> E =
        require(pruneRefittingEach(modules, start.residual, job.Kmin, start.log.get(), steps));
    // The pruning result has one entry more than the modules it started with. Growing it to at
    // least job.K keeps the loops below, which index up to K-1, inside the vector.
    E.resize(std::max(E.size(), size_t(job.K)), 0.0);
    E[0] = global.error;
    E[size_t(job.Kmin - 1)] = global.error;

    for (int i = job.Kmin - 1; i < job.K; ++i) std::printf("%d     %f\n", i, E[size_t(i)]);
    writeResults(job, E);
    finish(weightsList);
    finishTraining(start);
    writeProgress(-1);
    start.residual.remove();
    return 0;
}

}  // namespace

int main() { return runTool("pwlfit", run); }
