// polynet's hot paths for N = 20 inputs, degree 3 (L = 1771 terms), M = 1 output,
// P = 20,000 patterns: the autocorrelation pass over the pattern file and the
// conjugate-gradient step (two products of R with a vector).
//
// The plain loops take far longer than the kernels, so they run on the first
// 2,000 patterns (the same patterns the kernel is checked on) and on a few
// solver steps; the figures are rates, which do not depend on the count. The
// kernels run on one thread and on all.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/support.h"
#include "funclink/kernels.h"
#include "funclink/terms.h"
#include "funclink/training.h"

namespace {

using namespace tarnova;
using namespace tarnova::bench;
using namespace tarnova::funclink;

constexpr int kInputs = 20, kOutputs = 1, kDegree = 3;
constexpr size_t kPatterns = 20000, kCheckedPatterns = 2000;
constexpr int kSteps = 20;

// The term vectors of the first `count` patterns of the file, as the trainer
// forms them (single-precision products, widened to double).
std::vector<double> termVectors(const fs::path& file, size_t L, size_t count) {
    auto reader = need(PatternReader::open(file, kInputs + kOutputs, Conversion::Single));
    std::vector<float> pattern(kInputs + kOutputs), terms(L);
    std::vector<double> X;
    X.reserve(count * L);
    for (size_t p = 0; p < count && reader.next(std::span<float>(pattern)); ++p) {
        expandTerms<float>(std::span<const float>(pattern).first(kInputs), kDegree, terms);
        X.insert(X.end(), terms.begin(), terms.end());
    }
    return X;
}

void benchAccumulation(const fs::path& file, size_t L, bool& allSame) {
    const auto X = termVectors(file, L, kCheckedPatterns);
    std::vector<double> plain(L * L, 0.0), kernel(L * L, 0.0);
    const double tPlain = cpuTimeOf([&] {
        for (size_t p = 0; p < kCheckedPatterns; ++p) {
            const double* x = &X[p * L];
            for (size_t a = 0; a < L; ++a)
                for (size_t b = 0; b <= a; ++b) plain[a * L + b] += x[a] * x[b];
        }
    });
    std::vector<double> kernelAll(L * L, 0.0);
    const auto tKernel = oneAndAllThreads(3, [&](int run) {
        std::vector<double>& R = run == 0 ? kernel : kernelAll;
        std::fill(R.begin(), R.end(), 0.0);
        for (size_t p = 0; p < kCheckedPatterns; p += kThreadedPatterns)
            addOuterProducts(R.data(), L, &X[p * L],
                             std::min(kThreadedPatterns, kCheckedPatterns - p));
    });
    const double flops = double(L) * double(L + 1);  // per pattern
    const bool same = sameBits(plain, kernel) && sameBits(plain, kernelAll);
    allSame = allSame && same;
    printRateRows("polynet R accumulation, L = 1771", flops * kCheckedPatterns / 1e9, tPlain,
                  tKernel, "GFLOP/s", sameWhen(same));

    // The whole pass as the tool runs it: parsing, term expansion, R and C.
    Correlations correlations, correlationsAll;
    const auto tPass = oneAndAllThreads(1, [&](int run) {
        auto reader = need(PatternReader::open(file, kInputs + kOutputs, Conversion::Single));
        (run == 0 ? correlations : correlationsAll) =
            need(accumulateCorrelations(reader, kInputs, kOutputs, kDegree, L));
    });
    const bool passSame =
        sameBits(correlations.R, correlationsAll.R) && sameBits(correlations.C, correlationsAll.C);
    allSame = allSame && passSame;
    printThreadRows("polynet correlation pass, P = 20,000", kPatterns * tPlain / kCheckedPatterns,
                    tPass, 1.0, "s", sameWhen(passSame));

    // One solver step of the tool is two products of R with a vector.
    const std::vector<double>& R = correlations.R;
    std::vector<double> v(L), out(L), outAll(L), plainOut(L);
    UniformGenerator uniform(7, 8, 9);
    for (double& value : v) value = uniform.next() - 0.5;
    const double tPlainStep = cpuTimeOf([&] {
                                  for (int step = 0; step < 2 * kSteps; ++step) {
                                      for (size_t k = 0; k < L; ++k) {
                                          double sum = 0.0;
                                          for (size_t j = 0; j < L; ++j) sum += R[k * L + j] * v[j];
                                          plainOut[k] = sum;
                                      }
                                  }
                              }) /
                              kSteps;
    const auto tSteps = oneAndAllThreads(1, [&](int run) {
        for (int step = 0; step < 2 * kSteps; ++step)
            multiplyByRows(R.data(), L, v.data(), (run == 0 ? out : outAll).data());
    });
    const bool productSame = sameBits(plainOut, out) && sameBits(plainOut, outAll);
    allSame = allSame && productSame;
    printThreadRows("polynet solver step (2 products R v)", tPlainStep * 1e3, tSteps, 1e3 / kSteps,
                    "ms", sameWhen(productSame));
    // The floor of a step: it reads R (25 MB) twice. The rate at which this
    // machine reads R at all, in lanes and in any order (a measure, not a result).
    double total = 0.0;
    const auto tRead = oneAndAllThreads(5, [&](int) {
        const size_t parts = threadCount();
        std::vector<double> partial(parts, 0.0);
        runParts(parts, [&](size_t part) {
            auto [begin, end] = rangeOfPart(part, parts, R.size(), RangeCost::Even);
            typedef double Lanes __attribute__((vector_size(32)));
            Lanes a{}, b{};
            size_t i = begin;
            for (; i + 8 <= end; i += 8) {
                Lanes x, y;
                std::memcpy(&x, &R[i], sizeof x);
                std::memcpy(&y, &R[i + 4], sizeof y);
                a += x, b += y;
            }
            for (size_t lane = 0; lane < 4; ++lane) partial[part] += a[lane] + b[lane];
        });
        for (double value : partial) total += value;
    });
    const double gigabytes = double(R.size()) * sizeof(double) / 1e9;
    printRow("reading R (25 MB), 1 thread, CPU", kNoFigure, gigabytes / tRead.first.cpu, "GB/s",
             Same::NotCompared);
    printRow("reading R (25 MB), " + allThreads() + ", wall", kNoFigure,
             gigabytes / tRead.second.wall, "GB/s", Same::NotCompared);
    if (!std::isfinite(total)) std::fprintf(stderr, "  # R holds a value that is not finite\n");
    const double steps = double((kOutputs + 1) * L + 1) * kOutputs;
    printThreadRows("polynet whole solve (3543 steps, projected)", tPlainStep * steps, tSteps,
                    steps / kSteps, "s", Same::NotCompared);
}

}  // namespace

int main() {
    WorkFolder folder("polynet");
    const fs::path file = folder.file("poly.tra");
    writePatternFile(file, kPatterns, kInputs, kOutputs);
    const size_t L = need(termCount(kInputs, kDegree));
    bool allSame = true;
    benchAccumulation(file, L, allSame);
    return allSame ? 0 : 1;
}
