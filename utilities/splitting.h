// Splitting a pattern file into a training file and a testing file.
//
// The training file receives round(ratio·P) of the P patterns, chosen by the
// toolkit's uniform generator from fixed seeds, so the same job always gives
// the same two files. Which patterns are chosen is a uniformly random subset of
// that size (selection sampling: pattern i goes to training with probability
// still-needed / still-left); both files keep the patterns in file order. This
// needs two passes over the input and no memory that grows with P.
#pragma once

#include <cstdint>
#include <filesystem>

#include "common/expected.h"

namespace tarnova::utilities {

// round(ratio·patterns), halves rounded up, for 0 < ratio ≤ 1. The ratio is
// taken to six decimals first, so that the percentages the front end writes
// (0.7 for 70 %) give exact counts: 70 % of 5 patterns is 3.5, rounded to 4.
size_t trainingCount(double ratio, size_t patterns);

struct SplitSummary {
    size_t patterns = 0;  // complete patterns of the input
    size_t training = 0;  // patterns written to the training file
    size_t testing = 0;   // patterns written to the testing file
    size_t leftOver = 0;  // numbers after the input's last complete pattern
};

// Splits `input` (patterns of `columns` numbers) into `training` and `testing`.
Expected<SplitSummary> splitFile(const std::filesystem::path& input, int columns, double ratio,
                                 const std::filesystem::path& training,
                                 const std::filesystem::path& testing);

}  // namespace tarnova::utilities
