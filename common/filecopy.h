// Copies that replace a file whole or not at all.
//
// The copy is written beside the target under a hidden temporary name and renamed
// over it only once every byte is on disk, so a copy that fails half-way (disk
// full, quota, a file-size limit, a folder that became read-only or vanished)
// leaves the earlier target exactly as it was, and no half-written file under the
// target's name for a later step to trip over.
#pragma once

#include <filesystem>

#include "common/expected.h"

namespace tarnova {

// Replaces `target` with a copy of `source`, with the source's permission bits. A
// failure names the source, the target and the reason, and says the earlier target
// is unchanged; the temporary file is removed.
Status replaceWithCopy(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace tarnova
