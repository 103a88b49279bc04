// Copies that replace a file whole or not at all.
//
// The copy is written beside the target under a hidden temporary name and renamed
// over it only once every byte is on disk, so a copy that fails half-way (disk
// full, quota, a file-size limit, a folder that became read-only or vanished)
// leaves the earlier target exactly as it was, and no half-written file under the
// target's name for a later step to trip over.
#pragma once

#include <filesystem>
#include <string_view>

#include "common/expected.h"

namespace tarnova {

// Replaces `target` with a copy of `source`, with the source's permission bits. A
// failure names the source, the target and the reason, and says the earlier target
// is unchanged; the temporary file is removed.
Status replaceWithCopy(const std::filesystem::path& source, const std::filesystem::path& target);

// The hidden name beside `target` under which this process names a finished
// output just before renaming it over `target`.
std::filesystem::path partialNameFor(const std::filesystem::path& target);

// Removes the hidden files that runs killed between naming their output and
// moving it into place left beside `target`: those whose process is gone.
void removeStalePartials(const std::filesystem::path& target);

// Replaces `target` with `content`, whole or not at all: the bytes go to an
// unnamed file in the target's folder (a hidden file where the file system has
// none), which gets its hidden name only once complete and is then renamed over
// the target. A run killed at any moment leaves the earlier target and, at most,
// a hidden file that the next run removes.
Status writeWhole(const std::filesystem::path& target, std::string_view content);

}  // namespace tarnova
