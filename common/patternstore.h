// Patterns parsed once and kept in binary, so every later pass over the data
// costs no parsing: K doubles per pattern in the machine's byte order, no
// header, no separators, so pattern p starts at byte 8*K*p of the file.
//
// A store is a file (memory stays the same whatever the number of patterns) or,
// for data that already sits in memory, a block of memory; both hand out the
// same patterns in the same blocks, so a method's bits do not depend on which.
#pragma once

#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "common/expected.h"

namespace tarnova {

class PatternStore {
  public:
    // Creates (or truncates) `file`. `what` names the file in messages
    // ("the staging file"): a failure reads "Cannot write <what> <path> ...".
    static Expected<PatternStore> create(const std::filesystem::path& file, size_t valuesPerPattern,
                                         std::string what);
    // A store in memory; it never fails to read or write.
    static PatternStore inMemory(size_t valuesPerPattern, std::string what);

    PatternStore(PatternStore&& other) noexcept;
    PatternStore& operator=(PatternStore&& other) noexcept;
    ~PatternStore();

    // Appends one pattern of valuesPerPattern() values (buffered).
    Status append(std::span<const double> pattern);
    // Ends writing: writes what is buffered, reporting a failed write.
    Status finishWriting();

    // Ends writing and starts a pass at the first pattern.
    Status rewind();
    // The next pattern of the pass (valid until the next call), or nullptr at
    // the end or after a failed read; failed() tells which.
    const double* next();
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    // One pass over every pattern in order, a block at a time:
    // `visit(const double* firstPattern, size_t patternsInBlock)`.
    template <class Visit>
    Status forEachBlock(Visit&& visit) {
        if (auto started = rewind(); !started) return started;
        size_t left = patterns_;
        while (left > 0) {
            auto block = nextBlock(left);
            if (!block) return Error{block.error()};
            visit(block_, *block);
            left -= *block;
        }
        return success();
    }

    // One pass over every pattern in order: `visit(const double* pattern)`.
    template <class Visit>
    Status forEachPattern(Visit&& visit) {
        return forEachBlock([&](const double* pattern, size_t count) {
            for (size_t p = 0; p < count; ++p, pattern += K_) visit(pattern);
        });
    }

    // Pattern number `index` (from 0); a pass in progress must rewind afterwards.
    Expected<std::vector<double>> patternAt(size_t index);

    // Closes and deletes the file (a store in memory lets its memory go).
    Status remove();

    size_t patterns() const { return patterns_; }
    size_t valuesPerPattern() const { return K_; }
    const std::string& name() const { return name_; }
    bool inMemory() const { return file_ == nullptr && !removed_; }

  private:
    PatternStore(std::FILE* file, std::string name, std::string what, size_t K);
    Status flush();
    // Makes the next block of at most min(left, block size) patterns current.
    Expected<size_t> nextBlock(size_t left);
    Error failure(const char* doing) const;

    std::FILE* file_ = nullptr;  // null for a store in memory
    std::string name_, what_;
    size_t K_ = 0;
    size_t patterns_ = 0;
    size_t blockPatterns_ = 0;
    std::vector<double> buffer_;  // file: a block being written or read; memory: every pattern
    size_t buffered_ = 0;         // file: values waiting in buffer_ to be written
    const double* block_ = nullptr;
    size_t inBlock_ = 0, nextInBlock_ = 0, passRead_ = 0;
    bool writing_ = true, removed_ = false;
    std::string error_;
};

}  // namespace tarnova
