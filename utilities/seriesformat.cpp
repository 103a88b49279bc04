/*
 * Reads the series one value at a time and writes every full window of daysUsed + daysForecast
 * values as one pattern. The values are kept as text in a ring, so each is formatted once. Output
 * is committed only after the whole series is read and found long enough.
 */
#include "utilities/seriesformat.h"

#include <string>
#include <vector>

#include "common/patterns.h"
#include "utilities/counting.h"
#include "utilities/dataoutput.h"

namespace tarnova::utilities {

Expected<SeriesSummary> formatSeries(const std::filesystem::path& series, int daysUsed,
                                     int daysForecast, const std::filesystem::path& output) {
    size_t width = size_t(daysUsed) + size_t(daysForecast);
    if (auto room = roomForPattern(series, width); !room) return Error{room.error()};
    auto reader = PatternReader::open(series, 1, Conversion::Double);
    if (!reader) return Error{reader.error()};
    auto out = PatternOutput::create(output);
    if (!out) return Error{out.error()};

    // A ring of the last `width` values, each turned into text once although it
    // is written in `width` patterns; `oldest` is where the window starts.
    std::vector<std::string> window(width);
    double value = 0;
    // Patterns of one number make each next() a single value, so patternsRead() counts values from
    // 1.
    while (reader->next(std::span<double>(&value, 1))) {
        size_t read = reader->patternsRead();
        window[(read - 1) % width] = numberText(value);
        if (read < width) continue;
        // The oldest value sits at read % width: with width 3 after 4 values, value 4 is in slot 0
        // and slots 1, 2, 0 give values 2, 3, 4.
        size_t oldest = read % width;
        for (size_t k = oldest; k < width; ++k) out->addText(window[k]);
        for (size_t k = 0; k < oldest; ++k) out->addText(window[k]);
        out->endPattern();
    }
    if (reader->failed()) return Error{reader->error()};
    size_t values = reader->patternsRead();
    // The count is known only after the last read, so a short series is refused here, before
    // commit.
    if (values < width) {
        return Error{"The series " + series.string() + " holds " + std::to_string(values) +
                     " value(s); a pattern of " + std::to_string(daysUsed) + " days used and " +
                     std::to_string(daysForecast) + " days forecast needs at least " +
                     std::to_string(width) + "."};
    }
    if (auto done = out->commit(); !done) return Error{done.error()};
    return SeriesSummary{values, out->patternsWritten()};
}

}  // namespace tarnova::utilities
