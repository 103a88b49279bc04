// Putting a result file in its place so that nobody ever sees it half-written:
// the bytes go to a hidden file in the same folder, are flushed to disk, and the
// file is then renamed onto its name in one step. A failed write leaves the earlier
// file whole. Without permission to replace, an existing file is kept, even when
// another process creates it between our check and our rename.
#pragma once

#include <filesystem>
#include <string_view>

#include "common/expected.h"

namespace tarnova {

enum class Replace { Never, Allowed };

Status copyFileInPlace(const std::filesystem::path& source, const std::filesystem::path& target,
                       Replace replace);
Status writeFileInPlace(const std::filesystem::path& target, std::string_view bytes,
                        Replace replace);

}  // namespace tarnova
