// Mean, standard deviation, minimum and maximum of every column of a pattern file.
//
// One pass with Welford's updates (mean and sum of squared deviations carried
// together), which stays accurate when the mean is large against the spread.
// The standard deviation divides by P, the number of patterns (the spread of
// the data itself, defined for a single pattern too).
#pragma once

#include <filesystem>
#include <vector>

#include "common/expected.h"

namespace tarnova::utilities {

struct ColumnStatistics {
    double mean = 0;
    double deviation = 0;
    double minimum = 0;
    double maximum = 0;
};

struct StatisticsSummary {
    size_t patterns = 0;
    size_t leftOver = 0;
    std::vector<ColumnStatistics> columns;
};

// Statistics of the `columns` columns of `file`. Fails on a file without a
// complete pattern, and when a column's values are too large for its mean or
// deviation to be finite.
Expected<StatisticsSummary> columnStatistics(const std::filesystem::path& file, size_t columns);

}  // namespace tarnova::utilities
