// The Karhunen-Loeve transform of a block of columns of a pattern file: the
// block's statistics, its basis (the eigenvectors of its covariance), and the
// forward and inverse transforms.
//
// The transforms work on the raw values: the mean is not subtracted, so the first
// coordinate of data far from the origin carries the mean's projection.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "common/expected.h"
#include "common/jobfile.h"
#include "common/patternsource.h"
#include "common/tool.h"
#include "klt/eigen.h"

namespace tarnova::klt {

// Columns first ... last (numbered from 1, both included) of patterns of
// `valuesPerPattern` values.
struct ColumnBlock {
    int valuesPerPattern = 0;  // E
    int first = 0;             // C1
    int last = 0;              // C2
    size_t size() const { return size_t(last - first + 1); }
};

// Reads E, C1 and C2 from the job file and checks 1 <= C1 <= C2 <= E.
Expected<ColumnBlock> readColumnBlock(JobFile& job);
Status checkColumnBlock(const ColumnBlock& block, const std::string& source);
// Reads K and checks 1 <= K <= n.
Expected<int> readDimension(JobFile& job, const ColumnBlock& block);

// Single: values read as "%f" and means kept in single precision; Double: "%lf"
// and double throughout.
enum class Precision { Single, Double };

struct BlockStatistics {
    size_t patterns = 0;
    size_t numbersLeftOver = 0;      // an incomplete last pattern, ignored
    std::vector<double> mean;        // n values
    std::vector<double> covariance;  // n x n, row by row, division by P
};

// Two passes over the pattern file: means, then the covariance (accumulated in
// double precision, exactly symmetric). Fails when the file cannot be read or
// holds no complete pattern.
Expected<BlockStatistics> blockStatistics(const std::filesystem::path& file,
                                          const ColumnBlock& block, Precision precision);
// The same from patterns of any source, delivered with the precision's conversion.
Expected<BlockStatistics> blockStatistics(PatternSource& patterns, const ColumnBlock& block,
                                          Precision precision);

// y_k = sum over i of V[i][k] * x_i, k < y.size().
void forwardTransform(const EigenDecomposition& basis, std::span<const double> x,
                      std::span<double> y);
// The same with the coordinates accumulated in single precision.
void forwardTransform(const EigenDecomposition& basis, std::span<const float> x,
                      std::span<float> y);
// x_i = sum over k < y.size() of V[i][k] * y_k, i < n.
void inverseTransform(std::span<const double> basisRows, size_t n, std::span<const double> y,
                      std::span<double> x);

// Third pass: each pattern's K forward coordinates to `coordinates` ("%10.4f"
// each) and, when `reconstruction` is given, its n reconstructed values.
Status transformPatterns(const std::filesystem::path& file, const ColumnBlock& block,
                         const EigenDecomposition& basis, int dimension, Precision precision,
                         OutputFile& coordinates, OutputFile* reconstruction);

// A console note when eigenvalues came out negative (the covariance was not
// positive semi-definite to working accuracy); empty when none did.
std::string negativeEigenvalueWarning(const EigenDecomposition& basis);
// A console note when the data ends with an incomplete pattern; empty otherwise.
std::string ignoredNumbersNote(const BlockStatistics& statistics,
                               const std::filesystem::path& file);

}  // namespace tarnova::klt
