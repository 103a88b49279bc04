/*
 * Reads and writes the single integer of the flag file: each write replaces the content through
 * stdio, and each read parses the leading integer.
 */
#include "common/flagfile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "common/platform.h"

namespace tarnova {

bool writeFlagTextTo(const std::filesystem::path& file, std::string_view text) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // fclose flushes the buffered bytes, so its result counts as well as the fwrite count.
    return (std::fclose(out) == 0) && written;
}

bool writeFlagText(std::string_view text) { return writeFlagTextTo(flagFilePath(), text); }

bool writeFlag(int value) { return writeFlagText(std::to_string(value)); }

bool writeFlagSpaced(int value) { return writeFlagText(std::to_string(value) + " "); }

bool writeFlagRetrying(int value, std::chrono::milliseconds patience) {
    auto deadline = std::chrono::steady_clock::now() + patience;
    // At least one attempt is made; later ones follow every 5 ms until the deadline passes.
    while (!writeFlag(value)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::optional<int> readFlagFrom(const std::filesystem::path& file) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return std::nullopt;
    char buffer[64];
    // At most 63 bytes are read, leaving room for the NUL that strtol needs; strtol skips leading
    // white space, so " -1 " reads -1, while an empty file leaves end at buffer and gives no
    // value.
    size_t length = std::fread(buffer, 1, sizeof buffer - 1, in);
    std::fclose(in);
    buffer[length] = '\0';
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(buffer, &end, 10);
    if (end == buffer || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<int> readFlag() { return readFlagFrom(flagFilePath()); }

}  // namespace tarnova
