#include "utilities/counting.h"

#include <string>
#include <system_error>
#include <vector>

#include "utilities/dataoutput.h"

namespace tarnova::utilities {

Expected<PatternCount> countPatternFile(const std::filesystem::path& file,
                                        size_t valuesPerPattern) {
    // A pattern wider than the file holds none: count the numbers one by one
    // rather than make room for a pattern that cannot be there.
    bool wider = !roomForPattern(file, valuesPerPattern).ok();
    size_t width = wider ? 1 : valuesPerPattern;
    auto reader = PatternReader::open(file, width, Conversion::Double);
    if (!reader) return Error{reader.error()};
    std::vector<double> pattern(width);
    while (reader->next(pattern)) {
    }
    if (reader->failed()) return Error{reader->error()};
    auto lines = countLines(file);
    if (!lines) return Error{lines.error()};
    if (wider) return PatternCount{0, reader->patternsRead(), *lines};
    return PatternCount{reader->patternsRead(), reader->numbersLeftOver(), *lines};
}

Status roomForPattern(const std::filesystem::path& file, size_t numbers) {
    std::error_code ec;
    uintmax_t bytes = std::filesystem::file_size(file, ec);
    // A file that cannot be measured is left to the reader, which names the problem.
    if (ec || numbers <= bytes / 2 + 1) return success();
    return Error{"The pattern file " + file.string() + " holds no complete pattern of " +
                 std::to_string(numbers) + " numbers: its " + std::to_string(bytes) +
                 " bytes cannot hold that many."};
}

Error noCompletePattern(const PatternReader& reader) {
    return Error{"The pattern file " + reader.fileName() + " holds no complete pattern of " +
                 std::to_string(reader.valuesPerPattern()) + " numbers (it holds " +
                 std::to_string(reader.numbersLeftOver()) + " number(s))."};
}

}  // namespace tarnova::utilities
