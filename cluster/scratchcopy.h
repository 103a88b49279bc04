// A raw copy of the patterns in the scratch directory: a pattern store of each
// pattern's values as native 8-byte doubles, no header, no separators. Parsing
// the text once and re-reading this copy makes every later pass over the data
// cheap. Data already in memory is copied in memory instead.
#pragma once

#include <filesystem>
#include <span>
#include <vector>

#include "common/expected.h"
#include "common/patternstore.h"

namespace tarnova::cluster {

class ScratchCopy {
  public:
    // Creates (or truncates) the file for patterns of `valuesPerPattern` doubles.
    static Expected<ScratchCopy> create(const std::filesystem::path& file, size_t valuesPerPattern);
    static ScratchCopy inMemory(size_t valuesPerPattern);

    Status append(std::span<const double> pattern) { return store_.append(pattern); }

    // Starts a pass from the first pattern.
    Status rewind() { return store_.rewind(); }
    // The next pattern of the pass, or an empty span at the end. A failed read
    // ends the pass too; failed() then says so.
    std::span<const double> next() {
        const double* pattern = store_.next();
        return pattern ? std::span<const double>(pattern, store_.valuesPerPattern())
                       : std::span<const double>();
    }
    bool failed() const { return store_.failed(); }
    Error readError() const { return Error{store_.error()}; }

    // Pattern number `index` (from 0), outside any pass.
    Expected<std::vector<double>> patternAt(size_t index) { return store_.patternAt(index); }

    size_t patterns() const { return store_.patterns(); }
    size_t valuesPerPattern() const { return store_.valuesPerPattern(); }

  private:
    explicit ScratchCopy(PatternStore store) : store_(std::move(store)) {}
    PatternStore store_;
};

}  // namespace tarnova::cluster
