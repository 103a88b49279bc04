// Counting the patterns of a file, and the check every other utility makes
// before it writes anything: that the file holds at least one pattern.
#pragma once

#include <cstdint>
#include <filesystem>

#include "common/expected.h"
#include "common/patterns.h"

namespace tarnova::utilities {

struct PatternCount {
    size_t patterns = 0;  // complete patterns
    size_t leftOver = 0;  // numbers after the last complete pattern
    uint64_t lines = 0;
};

// Reads the whole file as patterns of `valuesPerPattern` numbers. An empty file
// is a count of zero, not a failure; a token that is not a number is.
Expected<PatternCount> countPatternFile(const std::filesystem::path& file, size_t valuesPerPattern);

// Refuses, before anything is allocated for it, a pattern of more numbers than
// `file` could hold: every number takes at least one digit and one separator.
// A typing slip of a few zeros in a column count then reads as what it is.
Status roomForPattern(const std::filesystem::path& file, size_t numbers);

// The message for a file in which `reader` found no complete pattern.
Error noCompletePattern(const PatternReader& reader);

}  // namespace tarnova::utilities
