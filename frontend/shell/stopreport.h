// What the user is told when a run ends without its results: the status text after
// Stop, and the message for a tool that stopped by itself. No widgets here, so the
// wording is tested without a display.
//
//     stoppedStatus(ProgressCount::Iterations, 12)   "Stopped after iteration 12"
//     stoppedStatus(ProgressCount::Nothing, 0)       "Stopped"
//
//     failureMessage("netscore", "exit status 1", errors, console, ResultsLeft::None)
//       text     the tool's last message line, a blank line, then
//                "netscore stopped without finishing (exit status 1). Nothing was written."
//       details  everything the tool wrote (error output, then console output)
#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace tarnova {

// What the progress values in the flag file count.
enum class ProgressCount {
    Nothing,     // start values only (the dialog-timer waits)
    Iterations,  // mlptrain's iteration number; the turns of a live plot
    Clusters,    // the countdown of the piecewise linear network tools (modules left)
};

// The status bar's text after Stop: "Stopped after iteration 12", "Stopped at 7
// clusters", or "Stopped" when nothing is known (no value yet, a stage marker).
QString stoppedStatus(ProgressCount count, std::optional<int> lastValue);

// Whether a tool that failed left any of the run's result files behind.
enum class ResultsLeft {
    None,     // none was created or rewritten
    Some,     // some were (incomplete; they stay in the scratch directory)
    Unknown,  // the run names no result files
};

// The state of a run's result files when its tool starts, compared afterwards.
// A file counts as written when it holds something and appeared, or its size or
// time changed: this holds whatever the granularity of the file system's clock.
class ResultFiles {
  public:
    ResultFiles() = default;
    explicit ResultFiles(std::vector<std::filesystem::path> files);
    ResultsLeft leftSince() const;

  private:
    struct State {
        std::filesystem::path file;
        bool exists = false;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time;
    };
    static State stateOf(const std::filesystem::path& file);
    std::vector<State> before_;
};

struct FailureMessage {
    QString text;     // the tool's own last message first, then what happened
    QString details;  // everything the tool wrote
};

// `how` says how the tool ended ("exit status 2", "it crashed"); the outputs are
// what it wrote on its error output and its console.
FailureMessage failureMessage(const QString& program, const QString& how,
                              const QString& errorOutput, const QString& consoleOutput,
                              ResultsLeft left);

}  // namespace tarnova
