#include "utilities/counting.h"

#include <string>
#include <system_error>
#include <vector>

#include "utilities/dataoutput.h"

namespace tarnova::utilities {

Expected<PatternCount> countPatternFile(const std::filesystem::path& file,
                                        size_t valuesPerPattern) {
    auto reader = PatternReader::open(file, valuesPerPattern, Conversion::Double);
    if (!reader) return Error{reader.error()};
    std::vector<double> pattern(valuesPerPattern);
    while (reader->next(pattern)) {
    }
    if (reader->failed()) return Error{reader->error()};
    auto lines = countLines(file);
    if (!lines) return Error{lines.error()};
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
