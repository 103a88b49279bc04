// Column numbers as a user types them: "2 5", "2,5" or "2, 5".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/expected.h"

namespace tarnova::utilities {

// The column numbers in `text`, in the order typed, separated by blanks and/or
// commas; each must be a whole number from 1 to `columns`. `what` names the list
// in messages ("the columns to delete").
Expected<std::vector<int>> parseColumnList(std::string_view text, int columns,
                                           std::string_view what);

// The numbers separated by blanks, for reports: "2 5".
std::string formatColumnList(const std::vector<int>& columns);

}  // namespace tarnova::utilities
