/*
 * Computes each column's mean, population standard deviation, minimum and maximum of a pattern
 * file in one read. It first refuses a column count the file's size cannot hold, then streams
 * patterns as doubles through a PatternReader. Each column keeps a running mean and a separate sum
 * of squared deviations. Only after the reader ends without failure are those sums turned into
 * deviations and checked for finiteness.
 */
#include "utilities/columnstats.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/patterns.h"
#include "utilities/counting.h"

namespace tarnova::utilities {

Expected<StatisticsSummary> columnStatistics(const std::filesystem::path& file, size_t columns) {
    if (auto room = roomForPattern(file, columns); !room) return Error{room.error()};
    auto reader = PatternReader::open(file, columns, Conversion::Double);
    if (!reader) return Error{reader.error()};
    std::vector<double> pattern(columns);
    std::vector<double> squares(columns, 0.0);  // sums of squared deviations
    StatisticsSummary summary;
    summary.columns.resize(columns);
    while (reader->next(pattern)) {
        double count = double(reader->patternsRead());
        for (size_t c = 0; c < columns; ++c) {
            ColumnStatistics& column = summary.columns[c];
            double value = pattern[c];
            // The first pattern seeds minimum and maximum; otherwise the zero defaults would win
            // for a column of all-positive or all-negative values.
            if (count == 1) {
                column.minimum = column.maximum = value;
            } else {
                column.minimum = std::min(column.minimum, value);
                column.maximum = std::max(column.maximum, value);
            }
            // Welford step, traced: values 2 then 4 give mean 2 then 3, and squares 0 then 2·(4−3)
            // = 2. The deviation at 43 is then sqrt(2/2) = 1.
            double before = value - column.mean;
            column.mean += before / count;
            squares[c] += before * (value - column.mean);
        }
    }
    if (reader->failed()) return Error{reader->error()};
    summary.patterns = reader->patternsRead();
    summary.leftOver = reader->numbersLeftOver();
    // An empty file fails here instead of returning the zero defaults; the message reports how
    // many stray numbers were found.
    if (summary.patterns == 0) return noCompletePattern(*reader);
    for (size_t c = 0; c < columns; ++c) {
        ColumnStatistics& column = summary.columns[c];
        column.deviation = std::sqrt(squares[c] / double(summary.patterns));
        if (!std::isfinite(column.mean) || !std::isfinite(column.deviation)) {
            return Error{"The values of column " + std::to_string(c + 1) + " of " + file.string() +
                         " are too large for a finite mean and deviation."};
        }
    }
    return summary;
}

}  // namespace tarnova::utilities
