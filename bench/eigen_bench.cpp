// eigvalues on a block of 200 columns (P = 20,000 patterns, single precision):
// the covariance accumulation against the plain loop over the same values, the
// two reads of the pattern file as the tool does them, and the decomposition.
#include <cstdio>
#include <vector>

#include "bench/support.h"
#include "common/patterns.h"
#include "klt/covariance.h"
#include "klt/eigen.h"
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
    std::vector<double> library;
    const double tLibrary = leastCpuTimeOf(3, [&] {
        CovarianceSum sum(mean);
        for (size_t p = 0; p < kPatterns; ++p) sum.add(std::span<const float>(&values[p * n], n));
        library = need(sum.finish(kPatterns, "the generated columns"));
    });
    const bool same = sameBits(plain, library) && sameBits(library, statistics.covariance);
    const double flops =
        double(kPatterns) * double(n * (n + 1));  // upper triangle, multiply and add
    printRow("eigvalues covariance, 200 columns, P = 20,000", flops / tPlain / 1e9,
             flops / tLibrary / 1e9, "GFLOP/s", sameWhen(same));
    printRow("eigvalues statistics (two reads of the file)", kNoFigure, tStatistics, "s",
             Same::NotCompared);

    EigenDecomposition basis;
    const double tDecomposition = cpuTimeOf([&] { basis = need(decomposeSymmetric(library, n)); });
    printRow("eigvalues decomposition, n = 200", kNoFigure, tDecomposition, "s", Same::NotCompared);
    std::fprintf(stderr, "  # rank %zu, largest eigenvalue %.6f\n", basis.rank, basis.values[0]);
    return same ? 0 : 1;
}
