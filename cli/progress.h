// The progress line on a terminal: redrawn in place on the error output, drawn
// from the values the tools already leave (the flag file, the error series), and
// silent when asked to be or when nobody watches.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace tarnova::cli {

class ProgressLine {
  public:
    // Shows anything only when `wanted` and the error output is a terminal.
    ProgressLine(std::string tool, bool wanted);
    ~ProgressLine() { clear(); }

    bool shown() const { return shown_; }
    // Replaces the line (at most ten times a second unless `now`).
    void show(const std::string& text, bool now = false);
    // A turning mark with the time so far, for tools with nothing to count.
    void spin();
    // Removes the line, so that messages start on a clean line.
    void clear();
    // A line that stays (only when progress is shown).
    void note(const std::string& text);

  private:
    std::string tool_;
    bool shown_ = false;
    bool drawn_ = false;
    int turn_ = 0;
    std::chrono::steady_clock::time_point started_, lastDrawn_;
};

// The latest error value in a file that a tool rewrites or that grows: the last
// complete line, or with a `label` the complete line after the label's last
// appearance (a console log). Nothing when there is none yet.
std::optional<std::string> latestValue(const std::string& file, const std::string& label = {});

}  // namespace tarnova::cli
