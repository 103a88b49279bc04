// Writing the exported file: never over one of the job's inputs, and never a
// half-written file under the output's name.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/expected.h"

namespace tarnova::netexport {

// Refuses `output` when it is the same file as one of `inputs` under any
// spelling: another relative path, a symbolic link, a hard link. Inputs that do
// not exist cannot be the output.
Status refuseInputAsOutput(const std::filesystem::path& output,
                           const std::vector<std::filesystem::path>& inputs);

}  // namespace tarnova::netexport
