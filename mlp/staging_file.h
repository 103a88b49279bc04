// The training data in binary (TempTrainingData.tmp for mlptrain): a pattern
// store of K doubles per pattern, no header, so pattern p starts at byte 8*K*p.
//
// The pattern file is parsed once into this file; every later training pass
// reads it back in large blocks, so memory stays the same whatever the number of
// patterns. Data that is already in memory is staged in memory instead.
#pragma once

#include <filesystem>
#include <span>

#include "common/expected.h"
#include "common/patternstore.h"

namespace tarnova::mlp {

class StagingFile {
  public:
    // Creates (or truncates) `file` for reading and writing.
    static Expected<StagingFile> create(const std::filesystem::path& file, size_t valuesPerPattern);
    // Staging in memory.
    static StagingFile inMemory(size_t valuesPerPattern);

    Status append(std::span<const double> pattern) { return store_.append(pattern); }
    Status finishWriting() { return store_.finishWriting(); }

    size_t patterns() const { return store_.patterns(); }
    size_t valuesPerPattern() const { return store_.valuesPerPattern(); }

    // One pass over every pattern in order, a block at a time:
    // `visit(const double* firstPattern, size_t patternsInBlock)`.
    template <class Visit>
    Status forEachBlock(Visit&& visit) {
        return store_.forEachBlock(visit);
    }

    // One pass over every pattern in order: `visit(const double* pattern)`.
    template <class Visit>
    Status forEachPattern(Visit&& visit) {
        return store_.forEachPattern(visit);
    }

    // Closes and deletes the file.
    Status remove() { return store_.remove(); }

  private:
    explicit StagingFile(PatternStore store) : store_(std::move(store)) {}
    PatternStore store_;
};

}  // namespace tarnova::mlp
