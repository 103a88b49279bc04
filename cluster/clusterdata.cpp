/*
 * Builds the data for a clustering run in two passes. The first pass parses the pattern file into
 * a scratch copy while summing the clustered elements. The second rereads the copy to accumulate
 * the covariance around the first pass's means, and that covariance is then decomposed into
 * principal axes. The mean and standard deviation come from the sums alone.
 */
#include "cluster/clusterdata.h"

#include <cmath>

#include "common/patterns.h"
#include "klt/covariance.h"

namespace tarnova::cluster {

namespace {

struct Sums {
    std::vector<double> values, squares;
};

Expected<Sums> copyAndSum(const ClusterJob& job, PatternSource& reader, ScratchCopy& copy) {
    const size_t D = size_t(job.clustered);
    std::vector<double> pattern(size_t(job.valuesPerPattern));
    Sums sums{std::vector<double>(D, 0.0), std::vector<double>(D, 0.0)};
    while (reader.next(std::span<double>(pattern))) {
        if (auto appended = copy.append(pattern); !appended) return Error{appended.error()};
        for (size_t a = 0; a < D; ++a) {
            sums.values[a] += pattern[a];
            sums.squares[a] += pattern[a] * pattern[a];
        }
    }
    if (reader.failed()) return Error{reader.error()};
    // An incomplete last pattern is an error here, unlike in classification, where it is only
    // counted.
    if (reader.numbersLeftOver() > 0) {
        return Error{"The pattern file " + job.source + " ends with an incomplete pattern: " +
                     std::to_string(reader.numbersLeftOver()) + " number(s) after pattern " +
                     std::to_string(copy.patterns()) + ", where each pattern has " +
                     std::to_string(job.valuesPerPattern) + "."};
    }
    if (copy.patterns() == 0) {
        return Error{"The pattern file " + job.source + " holds no complete pattern of " +
                     std::to_string(job.valuesPerPattern) + " values."};
    }
    // Checking the squares suffices: a sum of values large enough to overflow means its squares
    // overflowed sooner, and a NaN value also fails isfinite.
    for (size_t a = 0; a < D; ++a) {
        if (!std::isfinite(sums.squares[a]))
            return Error{"The values of " + job.source + " are too large to be clustered."};
    }
    return sums;
}

}  // namespace

Expected<ClusterData> loadClusterData(const ClusterJob& job,
                                      const std::filesystem::path& scratchFile) {
    auto reader = PatternReader::open(job.source, size_t(job.valuesPerPattern), Conversion::Double);
    if (!reader) return Error{reader.error()};
    // This rejects a file too short for one pattern before the scratch file is created.
    if (!reader->canHoldAPattern()) {
        return Error{"The pattern file " + job.source + " holds no complete pattern of " +
                     std::to_string(job.valuesPerPattern) + " values."};
    }
    auto copy = ScratchCopy::create(scratchFile, size_t(job.valuesPerPattern));
    if (!copy) return Error{copy.error()};
    return loadClusterData(job, *reader, std::move(*copy));
}

Expected<ClusterData> loadClusterData(const ClusterJob& job, PatternSource& patterns,
                                      ScratchCopy copy) {
    const size_t D = size_t(job.clustered);
    auto sums = copyAndSum(job, patterns, copy);
    if (!sums) return Error{sums.error()};

    const double count = double(copy.patterns());
    std::vector<double> mean(D), sd(D);
    for (size_t a = 0; a < D; ++a) {
        // These are population statistics: for values 1, 2 and 3 the sums are 6 and 14, so the
        // mean is 2 and sd = sqrt(14/3 - 4) ≈ 0.816.
        mean[a] = sums->values[a] / count;
        // A constant element can come out a hair below zero by rounding.
        sd[a] = std::sqrt(std::max(0.0, sums->squares[a] / count - mean[a] * mean[a]));
    }

    klt::CovarianceSum covariance(mean);
    // The copy was just written, so the pass must restart from its first pattern; only the first D
    // values of each pattern enter the covariance.
    if (auto rewound = copy.rewind(); !rewound) return Error{rewound.error()};
    for (auto pattern = copy.next(); !pattern.empty(); pattern = copy.next())
        covariance.add(pattern.first(D));
    // A failed read ends the loop early, so it is checked before finishing, or the covariance
    // would rest on a partial pass.
    if (copy.failed()) return copy.readError();
    auto cov = covariance.finish(copy.patterns(), job.source);
    if (!cov) return Error{cov.error()};
    auto basis = klt::decomposeSymmetric(*cov, D);
    if (!basis) return Error{basis.error()};
    return ClusterData{std::move(copy), std::move(mean), std::move(sd), std::move(*basis)};
}

}  // namespace tarnova::cluster
