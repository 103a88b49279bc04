// Where the programs meet: the scratch directory, the program folder, and the few
// file-system conventions the front end and the tools share.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tarnova {

namespace fs = std::filesystem;

// The scratch directory: $TARNOVA_SCRATCH when set and not empty, otherwise
// ${XDG_CACHE_HOME:-$HOME/.cache}/tarnova/temp. The front end and every tool use
// this one function, so they always agree.
fs::path scratchDirectory();

// A fixed file in the scratch directory, e.g. scratchPath("flag.txt").
fs::path scratchPath(std::string_view name);

// The job file and the flag file.
fs::path jobFilePath();
fs::path flagFilePath();

// The report most tools write (result.txt), which the front end shows, and the
// series it plots (resultfordisplay.txt).
fs::path reportFilePath();
fs::path plotSeriesFilePath();

// The start-up error flag: flag1.txt in the parent folder of the scratch directory.
fs::path startupErrorFlagPath();

// A message when the scratch directory does not exist, empty when it does.
std::optional<std::string> missingScratchDirectory();

// The folder of the running executable, where programs and help texts live.
fs::path programFolder();

// The text after the last '/' or '\'; a path with neither is its own file name.
std::string fileNameOf(std::string_view path);

// The entry of `folder` whose name equals `name` ignoring ASCII case; an exact
// match wins over one that differs only in case.
std::optional<fs::path> findIgnoringCase(const fs::path& folder, std::string_view name);

// Clears the console, only when standard output is a terminal.
void clearTerminal();

}  // namespace tarnova
