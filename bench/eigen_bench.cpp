// eigvalues on a block of 200 columns (P = 20,000 patterns, single precision):
// the covariance accumulation against the plain loop over the same values, the
// two reads of the pattern file as the tool does them, the solver's product, the
// time of one dependent addition (what bounds the dot products, whose order is
// fixed), and the decomposition.
#include <cstdio>
#include <vector>

#include "bench/support.h"
#include "common/patterns.h"
#include "klt/covariance.h"
#include "klt/eigen.h"
#include "klt/rowkernels.h"
#include "klt/transform.h"

namespace {

using namespace tarnova;
using namespace tarnova::bench;
using namespace tarnova::klt;

constexpr size_t kColumns = 200, kPatterns = 20000;

}  // namespace

int main() {
    WorkFolder folder("eigen");
    const fs::path file = folder.file("columns.txt");
    writePatternFile(file, kPatterns, kColumns, 0);
    const ColumnBlock block{int(kColumns), 1, int(kColumns)};
    const size_t n = kColumns;

    // The tool's statistics: two passes over the file.
    BlockStatistics statistics;
    const double tStatistics =
        cpuTimeOf([&] { statistics = need(blockStatistics(file, block, Precision::Single)); });

    // The values in memory, for the covariance alone.
    std::vector<float> values;
    {
        auto reader = need(PatternReader::open(file, n, Conversion::Single));
        std::vector<float> pattern(n);
        while (reader.next(std::span<float>(pattern)))
            values.insert(values.end(), pattern.begin(), pattern.end());
    }
    const std::vector<double>& mean = statistics.mean;

    std::vector<double> plain(n * n, 0.0), deviation(n);
    const double tPlain = leastCpuTimeOf(3, [&] {
        std::fill(plain.begin(), plain.end(), 0.0);
        for (size_t p = 0; p < kPatterns; ++p) {
            const float* x = &values[p * n];
            for (size_t i = 0; i < n; ++i) deviation[i] = double(x[i]) - mean[i];
            for (size_t i = 0; i < n; ++i)
                for (size_t j = i; j < n; ++j) plain[i * n + j] += deviation[i] * deviation[j];
        }
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i; j < n; ++j)
                plain[i * n + j] = plain[j * n + i] = plain[i * n + j] / double(kPatterns);
    });
    std::vector<double> library, libraryAll;
    const auto tLibrary = oneAndAllThreads(3, [&](int run) {
        CovarianceSum sum(mean);
        for (size_t p = 0; p < kPatterns; ++p) sum.add(std::span<const float>(&values[p * n], n));
        (run == 0 ? library : libraryAll) = need(sum.finish(kPatterns, "the generated columns"));
    });
    const bool same = sameBits(plain, library) && sameBits(plain, libraryAll) &&
                      sameBits(library, statistics.covariance);
    const double gflop =
        double(kPatterns) * double(n * (n + 1)) / 1e9;  // upper triangle, multiply and add
    printRateRows("eigvalues covariance, 200 columns, P = 20,000", gflop, tPlain, tLibrary,
                  "GFLOP/s", sameWhen(same));
    printRow("eigvalues statistics (two reads of the file)", kNoFigure, tStatistics, "s",
             Same::NotCompared);

    // The power iteration's product w = A x, against the plain row updates.
    std::vector<double> x(n), w(n), plainW(n);
    for (size_t i = 0; i < n; ++i) x[i] = library[i * n + (i * 7) % n];
    constexpr int kProducts = 20000;
    const double tPlainProduct = leastCpuTimeOf(3, [&] {
        for (int r = 0; r < kProducts; ++r) {
            std::fill(plainW.begin(), plainW.end(), 0.0);
            for (size_t j = 0; j < n; ++j)
                for (size_t i = 0; i < n; ++i) plainW[i] += library[j * n + i] * x[j];
            x[r % n] += plainW[0] * 1e-300;  // keeps the repetitions from being merged
        }
    });
    for (size_t i = 0; i < n; ++i) x[i] = library[i * n + (i * 7) % n];
    const double tProduct = leastCpuTimeOf(3, [&] {
        for (int r = 0; r < kProducts; ++r) {
            multiplySymmetric(library.data(), x.data(), w.data(), n);
            x[r % n] += w[0] * 1e-300;
        }
    });
    const double productGflop = 2.0 * double(n * n) * kProducts / 1e9;
    printRow("eigvalues product A x, n = 200", productGflop / tPlainProduct,
             productGflop / tProduct, "GFLOP/s", sameWhen(sameBits(plainW, w)));

    // The decomposition's floor: its dot products keep their order, so each is
    // one chain of dependent additions, running at the adder's latency.
    std::vector<double> u(n, 1.0), v(n, 1e-12);
    double chain = 0.0;
    const long kChains = 200000;
    const double tChain = leastCpuTimeOf(3, [&] {
        for (long r = 0; r < kChains; ++r) {
            for (size_t i = 0; i < n; ++i) chain += u[i] * v[i];
            u[size_t(r) % n] += chain * 1e-300;
        }
    });
    printRow("one addition of a dot product in order", kNoFigure,
             tChain / (double(kChains) * double(n)) * 1e9, "ns", Same::NotCompared);

    EigenDecomposition basis;
    const double tDecomposition = cpuTimeOf([&] { basis = need(decomposeSymmetric(library, n)); });
    printRow("eigvalues decomposition, n = 200", kNoFigure, tDecomposition, "s", Same::NotCompared);
    std::fprintf(stderr, "  # rank %zu, largest eigenvalue %.6f\n", basis.rank, basis.values[0]);
    return same && sameBits(plainW, w) ? 0 : 1;
}
