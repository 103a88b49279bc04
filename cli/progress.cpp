/*
 * Draws a one-line progress display on the error output and reads the newest value a tool has left
 * in a file. ProgressLine redraws in place and limits how often it redraws. spin and note share
 * its shown_ check, and clear must run before any lasting text so that the text starts on a clean
 * line. latestValue looks only at a file's last 512 bytes and returns only a complete line.
 */
#include "cli/progress.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace tarnova::cli {

ProgressLine::ProgressLine(std::string tool, bool wanted)
    : tool_(std::move(tool)),
      shown_(wanted && ::isatty(STDERR_FILENO)),
      started_(std::chrono::steady_clock::now()) {}

void ProgressLine::show(const std::string& text, bool now) {
    if (!shown_) return;
    auto time = std::chrono::steady_clock::now();
    // The first draw, and the first after clear(), always passes because drawn_ is false; later
    // draws wait 100 ms unless now is set.
    if (!now && drawn_ && time - lastDrawn_ < std::chrono::milliseconds(100)) return;
    lastDrawn_ = time;
    // A carriage return and the erase-to-end-of-line escape overwrite the previous text in place.
    std::fprintf(stderr, "\r\033[K%s: %s", tool_.c_str(), text.c_str());
    std::fflush(stderr);
    drawn_ = true;
}

void ProgressLine::spin() {
    if (!shown_) return;
    static const char kMarks[] = {'|', '/', '-', '\\'};
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_);
    char text[64];
    std::snprintf(text, sizeof text, "working %c %.0f s", kMarks[turn_++ % 4], seconds.count());
    show(text);
}

void ProgressLine::clear() {
    if (!drawn_) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    drawn_ = false;
}

void ProgressLine::note(const std::string& text) {
    if (!shown_) return;
    clear();
    std::fprintf(stderr, "%s: %s\n", tool_.c_str(), text.c_str());
}

std::optional<std::string> latestValue(const std::string& file, const std::string& label) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    std::streamoff size = in.tellg();
    // The value sits in the last few lines; the tail of the file holds them.
    std::streamoff from = size > 512 ? size - 512 : 0;
    in.seekg(from);
    std::string tail(size_t(size - from), '\0');
    in.read(tail.data(), std::streamsize(tail.size()));
    tail.resize(size_t(in.gcount()));
    size_t start = 0, end = std::string::npos;
    if (label.empty()) {
        // Only a line the tool has finished: up to the last line end.
        end = tail.rfind('\n');
        // With tail "0.5\n0.4\n0.3", end is the second newline and the value is "0.4"; the
        // unfinished "0.3" is ignored. An end of 0 means the only finished line is empty.
        if (end == std::string::npos || end == 0) return std::nullopt;
        size_t previous = tail.rfind('\n', end - 1);
        start = previous == std::string::npos ? 0 : previous + 1;
    } else {
        size_t at = tail.rfind(label);
        if (at == std::string::npos) return std::nullopt;
        start = tail.find('\n', at);
        if (start == std::string::npos) return std::nullopt;
        ++start;
        end = tail.find('\n', start);
        if (end == std::string::npos) return std::nullopt;
    }
    std::string line = tail.substr(start, end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty()) return std::nullopt;
    return line;
}

}  // namespace tarnova::cli
