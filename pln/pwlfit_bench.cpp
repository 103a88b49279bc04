// Time of a pwlfit run on generated data: 100,000 patterns of 10 inputs and 2
// outputs, 10 clusters pruned to 1. Prints the seconds of every stage and fit.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "common/random.h"
#include "pln/globalmap.h"
#include "pln/modules.h"
#include "pln/som.h"
#include "pln/weightsfile.h"

namespace {

using namespace tarnova;
using namespace tarnova::pln;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kInputs = 10, kOutputs = 2, kClusters = 10;
constexpr size_t kPatterns = 100000;

// Writes kPatterns text rows, each with ten inputs of the form 2u-1 for a generator draw u and two
// targets, at six decimals. The fixed seeds give every run the same data, and the second target
// adds a scaled draw as noise.
void generate(const fs::path& file) {
    std::FILE* out = std::fopen(file.c_str(), "w");
    UniformGenerator uniform(5, 77, 999);
    double x[kInputs];
    for (size_t p = 0; p < kPatterns; ++p) {
        for (double& value : x) value = uniform.next() * 2.0 - 1.0;
        const double t0 = std::sin(2.0 * x[0]) + x[1] * x[2] + 0.5 * std::fabs(x[3]);
        const double t1 = x[4] * x[4] - x[5] + 0.2 * uniform.next();
        for (double value : x) std::fprintf(out, "%f ", value);
        std::fprintf(out, "%f %f\n", t0, t1);
    }
    std::fclose(out);
}

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Both need overloads print a failure to stderr and exit with status 1, so main can chain the
// stages without error paths. The template overload also unwraps the value.
void need(const Status& status) {
    if (!status) {
        std::fprintf(stderr, "%s\n", status.error().c_str());
        std::exit(1);
    }
}

template <class T>
T need(Expected<T> value) {
    if (!value) {
        std::fprintf(stderr, "%s\n", value.error().c_str());
        std::exit(1);
    }
    return std::move(value).value();
}

}  // namespace

int main() {
    // A folder named by the process id keeps concurrent runs apart. Making it the working
    // directory puts every relative file name inside it: the data, the residual and the weights
    // files.
    fs::path folder = fs::temp_directory_path() / ("pwlfit-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fs::current_path(folder);
    generate("bench.tra");
    // The stages' console output is not what is measured; the figures go to stderr.
    if (!std::freopen("/dev/null", "w", stdout)) return 1;
    std::FILE* report = stderr;

    const auto run = Clock::now();
    auto stageStart = Clock::now();
    auto patterns =
        need(PatternReader::open("bench.tra", kInputs + kOutputs, Conversion::TokenThenConvert));
    auto residual = need(
        ResidualFile::create("PlnRemovedGlobal.tmp", kInputs, kOutputs, kPwlfit.residualFormat));
    GlobalStage global = need(runGlobalMapping(patterns, kInputs, kOutputs, residual, kPwlfit));
    std::fprintf(report, "global mapping stage   %.3f s\n", since(stageStart));

    stageStart = Clock::now();
    Clusters clusters =
        need(somClustering(residual, global.Nv, kInputs, kClusters, global.w, true));
    // Empty clusters are dropped before the modules are built, so the printed count is the one
    // pruning starts from.
    removeEmptyClusters(clusters, nullptr);
    std::fprintf(report, "SOM clustering         %.3f s (%d clusters kept)\n", since(stageStart),
                 clusters.count);

    PlnModules modules(kPwlfit, kOutputs, global.Nv, global.w, std::move(clusters));
    // Fits, times and reports each module count in turn. It stops after the single-module fit;
    // otherwise it writes that count's weights file and deletes one module, so every count from
    // the clusters kept down to 1 is fitted once.
    for (;;) {
        stageStart = Clock::now();
        need(modules.fit(residual));
        std::fprintf(report, "fit with %2d modules    %.3f s  (MSE %f)\n", modules.count(),
                     since(stageStart), modules.mse());
        if (modules.count() == 1) break;
        need(writeWeightsFile(std::to_string(modules.count()) + ".wts",
                              modules.network(global, "bench.tra")));
        modules.deleteOne();
    }
    std::fprintf(report, "whole run              %.3f s\n", since(run));
    residual.remove();
    // The working directory moves out of the folder before the folder is removed.
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(folder);
    return 0;
}
