// The flag file: one value that a tool rewrites with its progress and end value
// and that the front end polls.
//
// Every write replaces the whole content (open, truncate, write, close), so a
// reader sees either the old value, an empty file, or the new value. Readers take
// an empty or unparsable file as "no value yet".
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>

namespace tarnova {

// Writes the value with "%d". False when the file cannot be opened or written.
bool writeFlag(int value);
// Writes the value with "%d " (a trailing blank), as some tools do.
bool writeFlagSpaced(int value);
// Writes a literal text such as "-1".
bool writeFlagText(std::string_view text);
// The same, to any file (the start-up error flag, tests).
bool writeFlagTextTo(const std::filesystem::path& file, std::string_view text);

// Retries until the write succeeds, sleeping briefly between tries; gives up
// after `patience` and returns false so that the caller can report it.
bool writeFlagRetrying(int value, std::chrono::milliseconds patience = std::chrono::minutes(1));

// The leading integer of the file, or nothing when it is missing, empty or not a
// number.
std::optional<int> readFlag();
std::optional<int> readFlagFrom(const std::filesystem::path& file);

}  // namespace tarnova
