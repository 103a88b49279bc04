// Taking columns out of pattern files: deleting some (dropfields) and putting
// chosen columns of two files side by side (combine).
#pragma once

#include <filesystem>
#include <vector>

#include "common/expected.h"

namespace tarnova::utilities {

// The columns to delete as typed, checked against the job: exactly `count`
// distinct numbers from 1 to `columns`, leaving at least one column.
Expected<std::vector<int>> columnsToDelete(std::string_view typed, int columns, int count);

// Columns 1 … `columns` without `deleted`, in order.
std::vector<int> keptColumns(int columns, const std::vector<int>& deleted);

struct DropSummary {
    std::vector<int> kept;  // the columns written, in order
    size_t patterns = 0;    // patterns written
    size_t leftOver = 0;    // numbers of the input after its last complete pattern
};

// Writes each pattern of `input`, whose patterns have `columns` numbers, to
// `output` without the `deleted` columns (numbered from 1).
Expected<DropSummary> dropColumns(const std::filesystem::path& input, int columns,
                                  const std::vector<int>& deleted,
                                  const std::filesystem::path& output);

// One side of a combination: a file, its numbers per pattern, the columns taken.
struct CombineSource {
    std::filesystem::path file;
    int columns = 0;
    std::vector<int> taken;
};

struct CombineSummary {
    size_t patterns = 0;       // patterns written
    size_t available[2] = {};  // complete patterns of each file
    size_t leftOver[2] = {};   // numbers after each file's last complete pattern
};

// Writes, pattern by pattern, the taken columns of `first` followed by those of
// `second`, stopping at the end of the shorter file. Both files are read to the
// end so that the summary can say how many patterns were left out.
Expected<CombineSummary> combineFiles(const CombineSource& first, const CombineSource& second,
                                      const std::filesystem::path& output);

}  // namespace tarnova::utilities
