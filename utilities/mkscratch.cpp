// Creates the scratch directory (private to the user) and tells the front end it
// is ready by writing 100 to the flag file; on failure writes -1 to the start-up
// error flag.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "common/flagfile.h"
#include "common/platform.h"
#include "common/tool.h"

namespace {

using namespace tarnova;

Status createScratchDirectory(const fs::path& scratch) {
    std::error_code ec;
    if (fs::is_directory(scratch, ec)) return success();
    fs::path parent =
        scratch.has_filename() ? scratch.parent_path() : scratch.parent_path().parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) return Error{"Cannot create " + parent.string() + ": " + ec.message() + "."};
    if (::mkdir(scratch.c_str(), 0700) != 0 && errno != EEXIST) {
        return Error{"Cannot create the scratch directory " + scratch.string() + ": " +
                     std::strerror(errno) + "."};
    }
    if (!fs::is_directory(scratch, ec)) {
        return Error{scratch.string() + " exists but is not a folder."};
    }
    return success();
}

void reportStartupError() {
    fs::path flag = startupErrorFlagPath();
    std::error_code ec;
    fs::create_directories(flag.parent_path(), ec);
    writeFlagTextTo(flag, "-1\n");
}

}  // namespace

int main() {
    return runTool("mkscratch",
                   [] {
                       fs::path scratch = scratchDirectory();
                       if (auto made = createScratchDirectory(scratch); !made) {
                           reportStartupError();
                           fail(made.error());
                       }
                       if (!writeFlagText("100\n")) {
                           reportStartupError();
                           fail("Cannot write " + flagFilePath().string() + ".");
                       }
                       // A failure flag left by an earlier start would stop the next one.
                       std::error_code ec;
                       fs::remove(startupErrorFlagPath(), ec);
                       std::printf("Scratch directory ready: %s\n", scratch.c_str());
                       return 0;
                   },
                   {.needsScratch = false});
}
