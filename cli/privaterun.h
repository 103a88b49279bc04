// One run of a tool in a scratch folder of its own, so that any number of runs go
// on at once without touching each other or the window program's scratch folder.
//
// The folder is made with mkdtemp (mode 0700, a name nobody can guess) under
// ${XDG_CACHE_HOME:-$HOME/.cache}/tarnova/runs, or under $TMPDIR when the cache
// cannot be used, and handed to the tool through TARNOVA_SCRATCH. The tool starts
// from the program folder with no arguments and the scratch folder as its working
// directory, exactly as the window program starts it; its output is kept in
// tool-output.log and tool-errors.log there.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "cli/progress.h"
#include "cli/tooltable.h"
#include "common/expected.h"

namespace tarnova::cli {

namespace fs = std::filesystem;

class PrivateScratch {
  public:
    static Expected<PrivateScratch> create(const std::string& tool);
    PrivateScratch(PrivateScratch&& other) noexcept
        : path_(std::exchange(other.path_, fs::path())), keep_(other.keep_) {}
    PrivateScratch& operator=(PrivateScratch&&) = delete;
    // Removes the folder and everything in it, unless keep() was called.
    ~PrivateScratch();

    const fs::path& path() const { return path_; }
    void keep() { keep_ = true; }

  private:
    explicit PrivateScratch(fs::path path) : path_(std::move(path)) {}
    fs::path path_;
    bool keep_ = false;
};

// How a run ended.
struct ToolExit {
    bool started = false;
    bool exited = false;  // ended by itself (exitStatus is valid)
    int exitStatus = 0;
    int signal = 0;           // the signal that ended it, when it did not exit
    int stoppedBy = 0;        // our own signal that made us stop the tool
    std::optional<int> flag;  // the flag file's last value
    double seconds = 0;
    std::string startMessage;  // why it could not start
    std::string errors;        // the tail of its error output
    std::string output;        // the tail of its console output
};

// Writes the job file, starts the tool, plays the partner's part for tools that
// take turns, shows progress, and waits until the tool has ended (it always ends:
// a tool that dies is noticed at once; our own SIGINT, SIGTERM or SIGHUP stops it).
ToolExit runTool(const ToolSpec& tool, const FieldValues& values, const std::string& jobText,
                 const std::string& jobFileName, const fs::path& scratch, ProgressLine& progress);

// Makes our SIGINT, SIGTERM and SIGHUP stop the running tool instead of leaving it.
void catchStopSignals();

}  // namespace tarnova::cli
