// Helpers for the fuzz targets: readers that take a path get the input through a
// private temporary file.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace tarnova::fuzz {

inline const std::filesystem::path& inputFile() {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("tarnova-fuzz-" + std::to_string(::getpid()));
    return file;
}

inline const std::filesystem::path& writeInput(const uint8_t* data, size_t size) {
    std::FILE* out = std::fopen(inputFile().c_str(), "wb");
    if (out) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    return inputFile();
}

// Checks that cannot fail on a correct reader; abort() makes the fuzzer keep the input.
inline void check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace tarnova::fuzz
