// polynet's hot paths for N = 20 inputs, degree 3 (L = 1771 terms), M = 1 output,
// P = 20,000 patterns: the autocorrelation pass over the pattern file and the
// conjugate-gradient step (two products of R with a vector).
//
// The plain loops take far longer than the kernels, so they run on the first
// 2,000 patterns (the same patterns the kernel is checked on) and on a few
// solver steps; the figures are rates, which do not depend on the count.
#include <cstdio>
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
    const double tKernel = leastCpuTimeOf(3, [&] {
        std::fill(kernel.begin(), kernel.end(), 0.0);
        for (size_t p = 0; p < kCheckedPatterns; p += kPatternBlock)
            addOuterProducts(kernel.data(), L, &X[p * L],
                             std::min(kPatternBlock, kCheckedPatterns - p));
    });
    const double flops = double(L) * double(L + 1);  // per pattern
    const bool same = sameBits(plain, kernel);
    allSame = allSame && same;
    printRow("polynet R accumulation, L = 1771", flops * kCheckedPatterns / tPlain / 1e9,
             flops * kCheckedPatterns / tKernel / 1e9, "GFLOP/s", sameWhen(same));

    // The whole pass as the tool runs it: parsing, term expansion, R and C.
    double tPass = 0.0;
    Correlations correlations;
    tPass = cpuTimeOf([&] {
        auto reader = need(PatternReader::open(file, kInputs + kOutputs, Conversion::Single));
        correlations = need(accumulateCorrelations(reader, kInputs, kOutputs, kDegree, L));
    });
    printRow("polynet correlation pass, P = 20,000 (plain: R)",
             flops * kPatterns / (flops * kCheckedPatterns / tPlain), tPass, "s",
             Same::NotCompared);

    // One solver step of the tool is two products of R with a vector.
    const std::vector<double>& R = correlations.R;
    std::vector<double> v(L), out(L), plainOut(L);
    UniformGenerator uniform(7, 8, 9);
    for (double& value : v) value = uniform.next() - 0.5;
    bool productSame = true;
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
    const double tStep = cpuTimeOf([&] {
                             for (int step = 0; step < 2 * kSteps; ++step)
                                 multiplyByRows(R.data(), L, v.data(), out.data());
                         }) /
                         kSteps;
    productSame = sameBits(plainOut, out);
    allSame = allSame && productSame;
    printRow("polynet solver step (2 products R v)", tPlainStep * 1e3, tStep * 1e3, "ms",
             sameWhen(productSame));
    const double steps = double((kOutputs + 1) * L + 1) * kOutputs;
    printRow("polynet whole solve (3543 steps, projected)", tPlainStep * steps, tStep * steps, "s",
             Same::NotCompared);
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
