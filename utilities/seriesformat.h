// Turning a flat series into patterns for forecasting: every window of
// `daysUsed` consecutive values (the inputs) followed by the next `daysForecast`
// values (the desired outputs), the windows sliding by one value. A series of S
// values gives S − (daysUsed + daysForecast) + 1 patterns.
//
// Only one window is held in memory, so the series may be of any length.
#pragma once

#include <filesystem>

#include "common/expected.h"

namespace tarnova::utilities {

struct SeriesSummary {
    size_t values = 0;    // numbers in the series
    size_t patterns = 0;  // windows written
};

Expected<SeriesSummary> formatSeries(const std::filesystem::path& series, int daysUsed,
                                     int daysForecast, const std::filesystem::path& output);

}  // namespace tarnova::utilities
