/*
 * Glue between the PLN core and the training tools: console observers for the solver and
 * clustering, flag writes, job reading and checks, and file opens that stop the tool through
 * require or fail. startTraining fixes the order of the first stages: residual and fit files,
 * global mapping, summary log, then clustering, with progress flags -4, -3 and -2 between them.
 * finishTraining closes what startTraining opened.
 */
#include "pln/toolsupport.h"

#include <cstdio>

#include "common/flagfile.h"
#include "common/platform.h"

namespace tarnova::pln {

SolverObserver consoleSolverNotes() {
    return {[] { std::printf("b1denominator = 0.0 . ...\n"); },
            [] { std::printf("b2denominator = 0.0 . ...\n"); }};
}

ClusteringObserver consoleClusteringNotes(std::FILE* log) {
    return {[](double error) { std::printf("\ntotalnerror of the SOM:%f", error); },
            [log](int slot) {
                std::printf("Cluster %d has No Members and deleted.\n", slot);
                if (log) std::fprintf(log, "Cluster %d has No members and deleted.\n", slot);
            }};
}

void writeProgress(int value) { requireFlagWritten(writeFlagRetrying(value)); }

TrainingJob readTrainingJob(JobFile& job, bool withKmin) {
    TrainingJob training;
    training.patternPath = require(job.path("pattern file path"));
    training.patternName = fileNameOf(training.patternPath);
    training.N = require(job.integer("number of inputs"));
    training.M = require(job.integer("number of outputs"));
    training.K = require(job.integer("number of clusters"));
    // Without this field Kmin stays 1, which passes checkModuleCounts whenever K is at least 1.
    if (withKmin) training.Kmin = require(job.integer("number of modules to stop at"));
    // Comparing N with 1e9 - M avoids computing N + M, which could overflow int. Example: N =
    // 999,999,999 and M = 2 is refused because N > 999,999,998.
    if (training.N < 1 || training.M < 1 || training.N > 1000000000 - training.M) {
        fail("The job file " + job.name() + " asks for " + std::to_string(training.N) +
             " inputs and " + std::to_string(training.M) +
             " outputs; both must be at least 1, and fewer than a billion together.");
    }
    return training;
}

void checkModuleCounts(const TrainingJob& job, const ToolVariant& variant) {
    // Only this refusal writes -99, and it is checked before K < 1. pwlfit allows 10, netwidth 12,
    // and inputrank's 0 means no limit.
    if (variant.mostStartingClusters > 0 && job.K > variant.mostStartingClusters) {
        writeProgress(-99);
        fail("At most " + std::to_string(variant.mostStartingClusters) +
             " clusters to start with; the job asks for " + std::to_string(job.K) + ".");
    }
    if (job.K < 1) {
        fail("The job asks for " + std::to_string(job.K) +
             " clusters to start with; at least 1 is needed.");
    }
    if (job.Kmin < 1 || job.Kmin > job.K) {
        fail("The job asks to stop pruning at " + std::to_string(job.Kmin) +
             " modules; the number must lie between 1 and the " + std::to_string(job.K) +
             " clusters to start with.");
    }
}

PatternReader openPatternFile(const std::string& path, size_t valuesPerPattern) {
    auto reader = PatternReader::open(path, valuesPerPattern, Conversion::TokenThenConvert);
    if (!reader) {
        std::printf("%s file could not be opened \n", path.c_str());
        fail(reader.error());
    }
    // Moves the reader out of the Expected instead of copying it.
    return std::move(reader).value();
}

OutputFile createFile(const std::filesystem::path& file, const char* mode) {
    return require(OutputFile::create(file, mode));
}

void finish(OutputFile& file) { require(file.close()); }

TrainingStart startTraining(const TrainingJob& job, PatternReader& patterns,
                            const ToolVariant& variant) {
    // Fixed names in the current directory, so two tools running in the same directory would share
    // these files.
    ResidualFile residual =
        require(ResidualFile::create("PlnRemovedGlobal.tmp", job.N, job.M, variant.residualFormat));
    FitFile fitFile = require(FitFile::create("fitdata.tra", job.N, job.M));
    writeProgress(-4);

    GlobalStage global =
        require(runGlobalMapping(patterns, job.N, job.M, residual, variant, consoleSolverNotes()));
    writeProgress(-3);

    OutputFile summary = createFile("PlnResult.txt");
    summary.print("Total Error after Global Mapping is: %f\n\n", global.error);
    OutputFile log = createFile("Plnsimple.txt");
    // Clustering uses the pattern count and distance weights that the global stage produced, and
    // passes the log's handle so empty-cluster notices also reach Plnsimple.txt.
    Clusters clusters = require(clusterForModules(residual, global.Nv, job.N, job.K, global.w,
                                                  variant, consoleClusteringNotes(log.get())));
    writeProgress(-2);
    // The returned struct owns every file opened here.
    return TrainingStart{std::move(residual), std::move(fitFile), std::move(global),
                         std::move(summary),  std::move(log),     std::move(clusters)};
}

void finishTraining(TrainingStart& start) {
    // Each close stops the tool on failure, so a failing summary leaves the log and fit file
    // unclosed.
    finish(start.summary);
    finish(start.log);
    require(start.fitFile.close());
}

}  // namespace tarnova::pln
