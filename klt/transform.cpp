/*
 * Gathers a column block's statistics and applies its KLT basis. statisticsOf reads the same
 * source twice: the first pass sums each block column for the means, and after a rewind the second
 * feeds the block's values to CovarianceSum, centred on those means. transformPatterns opens the
 * file again and, per pattern, projects the block onto the leading K eigenvector columns and
 * optionally rebuilds it from them. Precision chooses float or double buffers through the
 * templates in both paths, while results are handed back in double.
 */
#include "klt/transform.h"

#include <cmath>
#include <cstdio>

#include "common/patterns.h"
#include "klt/covariance.h"

namespace tarnova::klt {

namespace {

// Single precision asks the reader for float conversion; Double gets double conversion.
Conversion conversionFor(Precision precision) {
    return precision == Precision::Single ? Conversion::Single : Conversion::Double;
}

Error noPatterns(const std::filesystem::path& file, const ColumnBlock& block) {
    return Error{"The pattern file " + file.string() + " holds no complete pattern of " +
                 std::to_string(block.valuesPerPattern) + " values."};
}

template <class T>
Expected<BlockStatistics> statisticsOf(PatternSource& reader, const ColumnBlock& block,
                                       Precision precision) {
    const size_t n = block.size();
    // C1 counts from 1, so offset indexes the block's first value; with E = 10, C1 = 3 and C2 = 5,
    // offset is 2 and the block is pattern[2..4], n = 3.
    const size_t offset = size_t(block.first - 1);
    std::vector<T> pattern(size_t(block.valuesPerPattern));

    std::vector<double> sum(n, 0.0);
    // The sums are kept in double even when T is float.
    while (reader.next(std::span<T>(pattern)))
        for (size_t i = 0; i < n; ++i) sum[i] += pattern[offset + i];
    // next returns false both at the end of the data and on a read error; failed tells the two
    // apart.
    if (reader.failed()) return Error{reader.error()};

    BlockStatistics statistics;
    statistics.patterns = reader.patternsRead();
    statistics.numbersLeftOver = reader.numbersLeftOver();
    // Checked before the division below, so count is never zero there.
    if (statistics.patterns == 0) return noPatterns(reader.fileName(), block);
    const double count = double(statistics.patterns);
    statistics.mean.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const double mean = sum[i] / count;
        // In Single precision each mean is rounded to float and widened back, so the covariance
        // pass is centred on the rounded mean.
        statistics.mean[i] = precision == Precision::Single ? double(float(mean)) : mean;
    }

    // The covariance needs the finished means, hence a second pass; a source that cannot rewind
    // ends with its error.
    if (auto rewound = reader.rewind(); !rewound) return Error{rewound.error()};
    CovarianceSum covariance(statistics.mean);
    while (reader.next(std::span<T>(pattern)))
        covariance.add(std::span<const T>(pattern).subspan(offset, n));
    if (reader.failed()) return Error{reader.error()};
    auto cov = covariance.finish(statistics.patterns, reader.fileName());
    if (!cov) return Error{cov.error()};
    statistics.covariance = std::move(*cov);
    return statistics;
}

// Writes one line per call, each value in a ten-wide field with four decimals and no separator.
void printValues(OutputFile& out, std::span<const double> values) {
    for (double v : values) out.print("%10.4f", v);
    out.print("\n");
}

template <class T>
Status transformWith(PatternReader& reader, const ColumnBlock& block,
                     const EigenDecomposition& basis, int dimension, OutputFile& coordinates,
                     OutputFile* reconstruction) {
    const size_t n = block.size();
    const size_t offset = size_t(block.first - 1);
    std::vector<T> pattern(size_t(block.valuesPerPattern));
    // readDimension keeps K between 1 and n. y holds the K coordinates in T, and wide holds their
    // double copies for printing and for the inverse.
    const size_t k = size_t(dimension);
    std::vector<T> x(n), y(k);
    std::vector<double> wide(k), back(n);
    while (reader.next(std::span<T>(pattern))) {
        for (size_t i = 0; i < n; ++i) x[i] = pattern[offset + i];
        forwardTransform(basis, std::span<const T>(x), std::span<T>(y));
        // Float coordinates are widened only after forwardTransform, so the printed values keep
        // float rounding.
        for (size_t c = 0; c < k; ++c) wide[c] = double(y[c]);
        if (reconstruction) {
            // Rebuilds from the K widened coordinates and the first K columns of V; the other n -
            // K terms count as zero.
            inverseTransform(basis.vectors, n, wide, back);
            printValues(*reconstruction, back);
        }
        printValues(coordinates, wide);
    }
    if (reader.failed()) return Error{reader.error()};
    return success();
}

}  // namespace

// The rules are checked in order, and the first one broken gives the message. For example, E = 5,
// C1 = 2, C2 = 7 passes the first three checks and fails on C2 > E.
Status checkColumnBlock(const ColumnBlock& block, const std::string& source) {
    const std::string where = " in " + source;
    if (block.valuesPerPattern < 1)
        return Error{"The number of columns E" + where + " must be at least 1."};
    if (block.first < 1) return Error{"The starting column C1" + where + " must be at least 1."};
    if (block.last < block.first)
        return Error{"The ending column C2" + where +
                     " must not be before the starting column C1."};
    if (block.last > block.valuesPerPattern)
        return Error{"The ending column C2" + where +
                     " must not be beyond the number of columns E."};
    return success();
}

Expected<ColumnBlock> readColumnBlock(JobFile& job) {
    ColumnBlock block;
    auto e = job.integer("number of columns E");
    if (!e) return Error{e.error()};
    auto c1 = job.integer("starting column C1");
    if (!c1) return Error{c1.error()};
    auto c2 = job.integer("ending column C2");
    if (!c2) return Error{c2.error()};
    // The aggregate order is E, C1, C2, matching ColumnBlock's fields.
    block = {*e, *c1, *c2};
    if (auto checked = checkColumnBlock(block, "the job file " + job.name()); !checked)
        return Error{checked.error()};
    return block;
}

Expected<int> readDimension(JobFile& job, const ColumnBlock& block) {
    auto k = job.integer("dimension K");
    if (!k) return Error{k.error()};
    // The || stops at a negative K before the size_t cast. With n = 3, K = 4 fails and K = 3
    // passes.
    if (*k < 1 || size_t(*k) > block.size()) {
        return Error{"The dimension K in the job file " + job.name() + " is " + std::to_string(*k) +
                     "; it must be between 1 and the block's " + std::to_string(block.size()) +
                     " columns."};
    }
    return *k;
}

Expected<BlockStatistics> blockStatistics(const std::filesystem::path& file,
                                          const ColumnBlock& block, Precision precision) {
    auto reader =
        PatternReader::open(file, size_t(block.valuesPerPattern), conversionFor(precision));
    if (!reader) return Error{reader.error()};
    return blockStatistics(*reader, block, precision);
}

Expected<BlockStatistics> blockStatistics(PatternSource& patterns, const ColumnBlock& block,
                                          Precision precision) {
    // Either path returns the statistics in double.
    if (precision == Precision::Single) return statisticsOf<float>(patterns, block, precision);
    return statisticsOf<double>(patterns, block, precision);
}

// Row i of V adds V[i][k] * x_i to every y_k: the sums still run over i in
// ascending order, and the row update vectorises.
void forwardTransform(const EigenDecomposition& basis, std::span<const double> x,
                      std::span<double> y) {
    const size_t n = basis.n;
    // y is zeroed first, so the coordinates depend only on x; each y_k takes its terms in
    // ascending i.
    for (double& v : y) v = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double* row = basis.vectors.data() + i * n;
        for (size_t k = 0; k < y.size(); ++k) y[k] += row[k] * x[i];
    }
}

void forwardTransform(const EigenDecomposition& basis, std::span<const float> x,
                      std::span<float> y) {
    const size_t n = basis.n;
    for (float& v : y) v = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const double* row = basis.vectors.data() + i * n;
        // Each term is added in double and rounded back to float, so y_k is rounded after every
        // step.
        for (size_t k = 0; k < y.size(); ++k) y[k] = float(double(y[k]) + row[k] * double(x[i]));
    }
}

void inverseTransform(std::span<const double> basisRows, size_t n, std::span<const double> y,
                      std::span<double> x) {
    // basisRows is n x n row-major and only its first y.size() columns are read, so K coordinates
    // rebuild from the K leading eigenvectors.
    for (size_t i = 0; i < n; ++i) {
        const double* row = basisRows.data() + i * n;
        double sum = 0.0;
        for (size_t k = 0; k < y.size(); ++k) sum += row[k] * y[k];
        x[i] = sum;
    }
}

Status transformPatterns(const std::filesystem::path& file, const ColumnBlock& block,
                         const EigenDecomposition& basis, int dimension, Precision precision,
                         OutputFile& coordinates, OutputFile* reconstruction) {
    auto reader =
        PatternReader::open(file, size_t(block.valuesPerPattern), conversionFor(precision));
    if (!reader) return Error{reader.error()};
    if (precision == Precision::Single)
        return transformWith<float>(*reader, block, basis, dimension, coordinates, reconstruction);
    return transformWith<double>(*reader, block, basis, dimension, coordinates, reconstruction);
}

std::string negativeEigenvalueWarning(const EigenDecomposition& basis) {
    if (basis.negativeValues == 0) return {};
    return "Warning: " + std::to_string(basis.negativeValues) +
           " eigenvalue(s) of the covariance are negative beyond 1e-9; their singular values "
           "are written as 0.\n";
}

std::string ignoredNumbersNote(const BlockStatistics& statistics,
                               const std::filesystem::path& file) {
    // Counts the values after the last whole pattern; 23 numbers with E = 10 give 2 patterns and 3
    // left over.
    if (statistics.numbersLeftOver == 0) return {};
    return "Note: the last " + std::to_string(statistics.numbersLeftOver) + " number(s) of " +
           file.string() + " do not make a whole pattern and are ignored.\n";
}

}  // namespace tarnova::klt
