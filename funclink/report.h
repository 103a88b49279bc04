// The three-line report that training and testing share: the pattern file, the
// degree, and the total mean squared error.
#pragma once

#include <filesystem>
#include <string>

#include "common/expected.h"

namespace tarnova::funclink {

// Replaces `file` (created empty, then appended to) with the report; the last
// line has no line end.
Status writeErrorReport(const std::filesystem::path& file, const std::string& patternFile,
                        int degree, double totalError);

}  // namespace tarnova::funclink
