// A raw copy of the patterns in the scratch directory: each pattern's values as
// native 8-byte doubles, no header, no separators. Parsing the text once and
// re-reading this copy makes every later pass over the data cheap.
#pragma once

#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "common/expected.h"

namespace tarnova::cluster {

class ScratchCopy {
  public:
    // Creates (or truncates) the file for patterns of `valuesPerPattern` doubles.
    static Expected<ScratchCopy> create(const std::filesystem::path& file, size_t valuesPerPattern);

    ScratchCopy(ScratchCopy&& other) noexcept;
    ScratchCopy& operator=(ScratchCopy&&) = delete;
    ~ScratchCopy();

    Status append(std::span<const double> pattern);

    // Starts a pass from the first pattern.
    Status rewind();
    // The next pattern of the pass, or an empty span at the end. A failed read
    // ends the pass too; failed() then says so.
    std::span<const double> next();
    bool failed() const { return failed_; }
    Error readError() const;

    // Pattern number `index` (from 0), outside any pass.
    Expected<std::vector<double>> patternAt(size_t index);

    size_t patterns() const { return patterns_; }
    size_t valuesPerPattern() const { return width_; }

  private:
    ScratchCopy(std::FILE* file, std::string name, size_t width);

    std::FILE* file_ = nullptr;
    std::string name_;
    size_t width_ = 0;
    size_t patterns_ = 0;
    std::vector<double> buffer_;  // a block of patterns of the current pass
    size_t inBuffer_ = 0, nextInBuffer_ = 0, passRead_ = 0;
    bool writing_ = true, failed_ = false;
};

}  // namespace tarnova::cluster
