// Waiting for a tool's end value in the flag file, without widgets or timers: the
// launch machinery reads the flag file on its ticks and asks a FlagWatch what each
// reading means. Kept apart so that every kind of wait is tested without a display.
#pragma once

#include <QString>
#include <filesystem>
#include <optional>
#include <vector>

namespace tarnova {

// The first line of a flag file: its integer value and the line as read (without
// its line end), which the progress windows show.
struct FlagReading {
    int value = 0;
    QString line;
};

// Nothing when the file is missing, cannot be read, is empty, or its first line is
// not an integer: the tool may be rewriting it, so the caller reads again later.
std::optional<FlagReading> readFlagLine(const std::filesystem::path& file);

// The value that ends a wait: one value (usually -1), or any value but one (the
// histogram wait ends on anything other than the 1 the front end wrote first).
struct EndValue {
    int value = -1;
    bool anyOther = false;

    static EndValue equals(int v) { return {v, false}; }
    static EndValue anyBut(int v) { return {v, true}; }
    bool matches(int v) const { return anyOther ? v != value : v == value; }
};

class FlagWatch {
  public:
    enum class Outcome {
        Waiting,            // nothing readable yet
        Progress,           // a value that neither ends nor refuses (progress, stage)
        Ended,              // the end value: the results are complete
        Refused,            // one of the refusal values (e.g. -2, -10 of the pruning tool)
        StoppedWithoutEnd,  // the tool has ended and the flag holds no end value
    };
    struct Step {
        Outcome outcome = Outcome::Waiting;
        int value = 0;
        QString line;
    };

    explicit FlagWatch(EndValue end = EndValue::equals(-1), std::vector<int> refusals = {})
        : end_(end), refusals_(std::move(refusals)) {}

    // `reading` is what the flag file held; `toolEndedBeforeReading` says whether
    // the tool's process had already ended when the file was read, so that the
    // reading is the last word of the tool.
    Step observe(const std::optional<FlagReading>& reading, bool toolEndedBeforeReading) const;

  private:
    EndValue end_;
    std::vector<int> refusals_;
};

}  // namespace tarnova
