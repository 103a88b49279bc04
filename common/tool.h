// What every tool's main shares: a failure is one message on the error output
// and an exit status; a tool that fails never writes its end value.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/expected.h"

namespace tarnova {

// How a failure's message reaches the console. Most tools print
// "<tool>: <message>" on the error output; a few print the fixed texts they have
// always printed, exactly as written, on the error output or the standard output.
enum class FailureText { Named, AsWrittenOnErrors, AsWrittenOnOutput };

// Thrown by a tool's main-level code to stop with a message and a status. Without
// a form of its own, the message takes the form the tool chose in ToolOptions.
class ToolFailure : public std::runtime_error {
  public:
    explicit ToolFailure(const std::string& message, int status = 1,
                         std::optional<FailureText> form = std::nullopt)
        : std::runtime_error(message), status_(status), form_(form) {}
    int status() const { return status_; }
    std::optional<FailureText> form() const { return form_; }

  private:
    int status_;
    std::optional<FailureText> form_;
};

[[noreturn]] inline void fail(const std::string& message, int status = 1) {
    throw ToolFailure(message, status);
}

// Stops with a text printed exactly as given (line ends included).
[[noreturn]] inline void failWithText(FailureText form, const std::string& text, int status = 1) {
    throw ToolFailure(text, status, form);
}

// The value, or a ToolFailure with the error's message.
template <class T>
T require(Expected<T> result, int status = 1) {
    if (!result) fail(result.error(), status);
    return std::move(result).value();
}

// Stops with a message naming the flag file when a flag write failed:
// requireFlagWritten(writeFlag(-1)).
void requireFlagWritten(bool written);

// A job the tool refuses with a value in the flag file (netshrink's -10,
// mlptrain's -99): the value is written and the exit status is 1. The front end
// reads the value, so there is no message.
int refuse(std::string_view flagValue);

struct ToolOptions {
    // Refuse to run when the scratch directory is missing (every tool but mkscratch).
    bool needsScratch = true;
    // Exit status for an exhausted memory.
    int outOfMemoryStatus = 1;
    // How the body's failures are printed, unless a failure says otherwise.
    FailureText failures = FailureText::Named;
};

// Runs a tool's body: checks the scratch directory, turns ToolFailure and
// std::bad_alloc into a message and an exit status, and returns the status. This
// is the one place where a tool's failures reach the console.
int runTool(const char* name, const std::function<int()>& body, ToolOptions options = {});

// An output file written with the C formatted output. The file is replaced on
// open; close() reports a failed write so a full disk is never a silent success.
class OutputFile {
  public:
    static Expected<OutputFile> create(const std::filesystem::path& file, const char* mode = "w");
    OutputFile(OutputFile&& other) noexcept
        : handle_(std::exchange(other.handle_, nullptr)), name_(std::move(other.name_)) {}
    OutputFile& operator=(OutputFile&& other) noexcept;
    ~OutputFile();

    std::FILE* get() const { return handle_; }
    const std::string& name() const { return name_; }

    // printf into the file.
    [[gnu::format(printf, 2, 3)]] void print(const char* format, ...);
    Status close();

  private:
    OutputFile(std::FILE* handle, std::string name) : handle_(handle), name_(std::move(name)) {}
    std::FILE* handle_ = nullptr;
    std::string name_;
};

// Creates the file empty, then reopens it for appending: how several tools write
// their reports and weights files.
Expected<OutputFile> createEmptyForAppending(const std::filesystem::path& file);

}  // namespace tarnova
