/*
 * Implements the shared main-level helpers. runTool checks the scratch directory, runs the tool's
 * body, and turns a thrown ToolFailure, std::bad_alloc or std::length_error into one message and
 * an exit status, all printed through printFailure. refuse writes a value to the flag file and
 * returns 1, and raises a failure when that write fails. OutputFile owns a C stream and moves it
 * by taking the handle and leaving null behind. Its close() folds a stream error and a failing
 * fclose into one Error. createEmptyForAppending truncates the file through one OutputFile, then
 * reopens it for appending.
 */
#include "common/tool.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <new>

#include "common/flagfile.h"
#include "common/platform.h"

namespace tarnova {

namespace {

void printFailure(const char* name, FailureText form, const char* message) {
    // Flushing standard output first keeps whatever the tool already printed ahead of the failure
    // message when both streams share a console.
    std::fflush(stdout);
    switch (form) {
        case FailureText::Named:
            std::fprintf(stderr, "%s: %s\n", name, message);
            break;
        case FailureText::AsWrittenOnErrors:
            std::fputs(message, stderr);
            break;
        case FailureText::AsWrittenOnOutput:
            // The text goes to standard output and is flushed at once, because the caller returns
            // its exit status right after.
            std::fputs(message, stdout);
            std::fflush(stdout);
            break;
    }
}

}  // namespace

int runTool(const char* name, const std::function<int()>& body, ToolOptions options) {
    if (options.needsScratch) {
        // A missing scratch directory stops the tool before the body runs, always in the Named
        // form, whatever options.failures says.
        if (auto missing = missingScratchDirectory()) {
            printFailure(name, FailureText::Named, missing->c_str());
            return 1;
        }
    }
    try {
        return body();
    } catch (const ToolFailure& failure) {
        // A failure's own form wins over the tool's choice. For example, fail("x") in a tool whose
        // options choose AsWrittenOnErrors prints just "x" on the error output.
        printFailure(name, failure.form().value_or(options.failures), failure.what());
        return failure.status();
    } catch (const std::bad_alloc&) {
        printFailure(name, FailureText::Named, "not enough memory for this job.");
        return options.outOfMemoryStatus;
    } catch (const std::length_error&) {
        // Sizes too large for a container are reported with their own message but share the
        // out-of-memory exit status.
        printFailure(name, FailureText::Named, "the sizes of this job are too large.");
        return options.outOfMemoryStatus;
    }
}

void requireFlagWritten(bool written) {
    if (!written) fail("Cannot write the flag file " + flagFilePath().string() + ".");
}

int refuse(std::string_view flagValue) {
    std::fflush(stdout);
    requireFlagWritten(writeFlagText(flagValue));
    return 1;
}

Expected<OutputFile> OutputFile::create(const std::filesystem::path& file, const char* mode) {
    std::FILE* handle = std::fopen(file.c_str(), mode);
    if (!handle) {
        return Error{"Cannot write " + file.string() + ": " + std::strerror(errno) + "."};
    }
    return OutputFile(handle, file.string());
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        // The stream this object held is closed before the other's is taken over, so assigning
        // never leaves a handle open. The self-check keeps an object from closing its own stream.
        if (handle_) std::fclose(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
        name_ = std::move(other.name_);
    }
    return *this;
}

OutputFile::~OutputFile() {
    if (handle_) std::fclose(handle_);
}

void OutputFile::print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(handle_, format, args);
    va_end(args);
}

Status OutputFile::close() {
    // Closing a moved-from or already closed file succeeds, so close() may be called again safely.
    if (!handle_) return success();
    bool bad = std::ferror(handle_) != 0;
    // fclose runs even when ferror already reported a failure, so the handle is always released
    // and set to null. Either failure makes the result an error.
    bad = (std::fclose(std::exchange(handle_, nullptr)) != 0) || bad;
    if (bad) return Error{"Cannot finish writing " + name_ + " (is the disk full?)."};
    return success();
}

Expected<OutputFile> createEmptyForAppending(const std::filesystem::path& file) {
    auto created = OutputFile::create(file, "w");
    if (!created) return created;
    // The truncating handle is closed before reopening, so a failure to finish it surfaces here
    // and only one handle is ever open on the file.
    if (auto closed = created->close(); !closed) return Error{closed.error()};
    return OutputFile::create(file, "a");
}

}  // namespace tarnova
