// The MLP trainer's hot paths: the OWO accumulation R += X X' (lower triangle),
// the HWO accumulation of the matrices H_k, and whole training iterations of
// mlptrain (N = 20, M = 3, Nh = 10, P = 100,000) through the staging file. Each
// figure stands next to the plain one-pattern-at-a-time loop measured in the
// same run, and the results of both are compared bit for bit. Training runs on
// one thread and on all of them: CPU time for one thread, wall time for all
// (their CPU times add up), the plain loops always on one.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/support.h"
#include "common/threads.h"
#include "mlp/accumulate.h"
#include "mlp/hwomlp.h"
#include "mlp/training.h"

namespace {

using namespace tarnova;
using namespace tarnova::bench;
using namespace tarnova::mlp;

constexpr size_t kPatterns = 100000;
constexpr int kInputs = 20, kOutputs = 3, kHidden = 10, kIterations = 6;
// Short measurements are taken this many times; the least time counts.
constexpr int kRepeats = 5;

std::vector<double> uniformValues(size_t count, int seed) {
    UniformGenerator uniform(seed, 3, 11);
    std::vector<double> values(count);
    for (double& v : values) v = uniform.next() * 2.0 - 1.0;
    return values;
}

// R += x x' for one pattern at a time, lower triangle.
void plainOuterLower(std::vector<double>& R, const std::vector<double>& X, size_t n) {
    for (size_t p = 0; p < kPatterns; ++p) {
        const double* x = &X[p * n];
        for (size_t a = 0; a < n; ++a)
            for (size_t b = 0; b <= a; ++b) R[a * n + b] += x[a] * x[b];
    }
}

void groupedOuterLower(std::vector<double>& R, const std::vector<double>& X, size_t n) {
    size_t p = 0;
    for (; p + kGroup <= kPatterns; p += kGroup) addOuterLowerGroup(R.data(), &X[p * n], n);
    for (; p < kPatterns; ++p) addOuterLower(R.data(), &X[p * n], n);
}

void benchOwoAccumulation(size_t n, bool& allSame) {
    const auto X = uniformValues(kPatterns * n, int(n));
    std::vector<double> plain(n * n, 0.0), grouped(n * n, 0.0);
    const double tPlain = leastCpuTimeOf(kRepeats, [&] {
        std::fill(plain.begin(), plain.end(), 0.0);
        plainOuterLower(plain, X, n);
    });
    const double tGrouped = leastCpuTimeOf(kRepeats, [&] {
        std::fill(grouped.begin(), grouped.end(), 0.0);
        groupedOuterLower(grouped, X, n);
    });
    const double flops = double(kPatterns) * double(n * (n + 1));  // one multiply, one add
    const bool same = sameBits(plain, grouped);
    allSame = allSame && same;
    printRow("OWO accumulation R, n = " + std::to_string(n) + ", P = 100,000", flops / tPlain / 1e9,
             flops / tGrouped / 1e9, "GFLOP/s", sameWhen(same));
}

// H_k += (f_k x) x' for the Nh hidden units of one pattern at a time.
void benchHwoAccumulation(bool& allSame) {
    const size_t n = kInputs + 1, Nh = kHidden;
    const auto X = uniformValues(kPatterns * n, 5);
    const auto F = uniformValues(kPatterns * Nh, 6);  // f of pattern p, unit k at p*Nh + k
    std::vector<double> plain(Nh * n * n, 0.0), grouped(Nh * n * n, 0.0);
    const double tPlain = leastCpuTimeOf(kRepeats, [&] {
        std::fill(plain.begin(), plain.end(), 0.0);
        for (size_t p = 0; p < kPatterns; ++p) {
            const double* x = &X[p * n];
            for (size_t k = 0; k < Nh; ++k) {
                double* H = &plain[k * n * n];
                for (size_t a = 0; a < n; ++a) {
                    const double s = F[p * Nh + k] * x[a];
                    for (size_t b = 0; b < n; ++b) H[a * n + b] += s * x[b];
                }
            }
        }
    });
    // The trainer's layout: x padded to whole vectors, H_k rows likewise.
    const size_t stride = paddedLength(n);
    std::vector<double> padded(kPatterns * stride, 0.0), H(Nh * n * stride);
    for (size_t p = 0; p < kPatterns; ++p) std::copy_n(&X[p * n], n, &padded[p * stride]);
    const double tGrouped = leastCpuTimeOf(kRepeats, [&] {
        std::fill(H.begin(), H.end(), 0.0);
        for (size_t k = 0; k < Nh; ++k)
            addWeightedOuterPatterns(&H[k * n * stride], n, stride, padded.data(), &F[k], Nh,
                                     kPatterns);
    });
    for (size_t row = 0; row < Nh * n; ++row) std::copy_n(&H[row * stride], n, &grouped[row * n]);
    const double flops = double(kPatterns) * double(Nh) * double(n + 2 * n * n);
    const bool same = sameBits(plain, grouped);
    allSame = allSame && same;
    printRow("HWO accumulation H_k, n = 21, Nh = 10", flops / tPlain / 1e9, flops / tGrouped / 1e9,
             "GFLOP/s", sameWhen(same));
}

struct TrainingFigures {
    Times perIteration;  // the quickest accepted iteration
    Times owoPass, gradientPass, errorPass;
    std::vector<double> weights;  // output and hidden weights after training
};

// Trains with the plain loops (grouped false) or the kernels, on `threads`
// threads (0: all).
TrainingFigures train(const WorkFolder& folder, bool grouped, size_t threads) {
    limitThreads(threads);
    const fs::path data = folder.file("mlp.tra");
    auto patterns = need(PatternReader::open(data, kInputs + kOutputs, Conversion::Double));
    auto staging = need(StagingFile::create(folder.file("staging.tmp"), kInputs + kOutputs));
    auto weightsFile = need(OutputFile::create(folder.file("result.wts")));
    HWOMLP network(kInputs, kHidden, kOutputs, std::move(patterns), std::move(staging),
                   std::move(weightsFile));
    network.setPatternGrouping(grouped);
    need(network.countPatterns());

    TrainingFigures figures;
    double startCpu = 0.0, startWall = 0.0;
    TrainingObserver observer;
    observer.afterInitialisation = [](double) { return success(); };
    observer.afterFirstOwo = [&](double) {
        startCpu = cpuSeconds(), startWall = wallSeconds();
        return success();
    };
    // An accepted iteration is three passes (gradient, OWO, error), a retry two;
    // the quickest accepted one is the figure, the others were disturbed more.
    observer.afterIteration = [&](const IterationResult& result) {
        const double cpu = cpuSeconds(), wall = wallSeconds();
        if (result.accepted) figures.perIteration.keepLeast(cpu - startCpu, wall - startWall);
        startCpu = cpu, startWall = wall;
        return success();
    };
    UniformGenerator uniform = trainingGenerator();
    need(trainOwoHwo(network, uniform, kIterations, observer));

    // Each kind of pass on its own, on the trained network (a repeated OWO solves
    // again from the weights it reached, the same way in every run).
    figures.gradientPass = leastTimesOf(kRepeats, [&] { need(network.hiddenGradient()); });
    figures.owoPass = leastTimesOf(kRepeats, [&] { need(network.solveOutputWeights()); });
    figures.errorPass = leastTimesOf(kRepeats, [&] { need(network.measureError()); });
    const MlpWeights result = network.network("mlp.tra");
    figures.weights = result.out;
    figures.weights.insert(figures.weights.end(), result.hidden.begin(), result.hidden.end());
    need(network.removeStagingFile());
    limitThreads(0);
    return figures;
}

void benchTraining(bool& allSame) {
    WorkFolder folder("mlp");
    writePatternFile(folder.file("mlp.tra"), kPatterns, kInputs, kOutputs);
    const TrainingFigures plain = train(folder, false, 1);
    const TrainingFigures one = train(folder, true, 1);
    const TrainingFigures all = train(folder, true, 0);
    const bool same = sameBits(plain.weights, one.weights) && sameBits(plain.weights, all.weights);
    allSame = allSame && same;
    const Same sameRow = sameWhen(same);
    const std::string threads = allThreads();
    auto rows = [&](const std::string& work, Times TrainingFigures::*figure) {
        printRow(work + ", 1 thread, CPU", (plain.*figure).cpu * 1e3, (one.*figure).cpu * 1e3, "ms",
                 sameRow);
        printRow(work + ", 1 thread, wall", (plain.*figure).wall * 1e3, (one.*figure).wall * 1e3,
                 "ms", sameRow);
        printRow(work + ", " + threads + ", wall", (plain.*figure).wall * 1e3,
                 (all.*figure).wall * 1e3, "ms", sameRow);
    };
    rows("mlptrain iteration", &TrainingFigures::perIteration);
    printRow("mlptrain iteration, " + threads + ", CPU", plain.perIteration.cpu * 1e3,
             all.perIteration.cpu * 1e3, "ms", sameRow);
    rows("  OWO pass", &TrainingFigures::owoPass);
    rows("  HWO pass", &TrainingFigures::gradientPass);
    rows("  error pass", &TrainingFigures::errorPass);
}

// What the forward pass spends on the C library's exp, whose bits it keeps:
// one per hidden unit and pattern, three passes per iteration.
void benchExp() {
    const auto nets = uniformValues(1000000, 8);
    volatile double sink = 0.0;
    const double t = leastCpuTimeOf(kRepeats, [&] {
        double sum = 0.0;
        for (double net : nets) sum += 1.0 / (1.0 + std::exp(-4.0 * net));
        sink = sum;
    });
    printRow("  one hidden output 1/(1+exp(-net)), 1 thread", kNoFigure, t / 1e6 * 1e9, "ns",
             Same::NotCompared);
}

}  // namespace

int main() {
    bool allSame = true;
    benchOwoAccumulation(size_t(kInputs + kHidden + 1), allSame);
    benchOwoAccumulation(61, allSame);
    benchHwoAccumulation(allSame);
    benchTraining(allSame);
    benchExp();
    return allSame ? 0 : 1;
}
