// The training data in binary: K doubles per pattern, in the machine's byte
// order, no header, no separators, so pattern p starts at byte 8*K*p.
//
// The pattern file is parsed once into this file; every later training pass
// reads it back in large blocks, so memory stays the same whatever the number of
// patterns.
#pragma once

#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "common/expected.h"

namespace tarnova::mlp {

class StagingFile {
  public:
    // Creates (or truncates) `file` for reading and writing.
    static Expected<StagingFile> create(const std::filesystem::path& file, size_t valuesPerPattern);

    StagingFile(StagingFile&& other) noexcept;
    StagingFile& operator=(StagingFile&&) = delete;
    ~StagingFile();

    // Appends one pattern (buffered; flushed by finishWriting()).
    Status append(std::span<const double> pattern);
    Status finishWriting();

    size_t patterns() const { return patterns_; }
    size_t valuesPerPattern() const { return K_; }

    // One pass over every pattern in order, a block at a time:
    // `visit(const double* firstPattern, size_t patternsInBlock)`.
    template <class Visit>
    Status forEachBlock(Visit&& visit) {
        if (auto started = rewind(); !started) return started;
        size_t left = patterns_;
        while (left > 0) {
            auto block = readBlock(left);
            if (!block) return Error{block.error()};
            visit(static_cast<const double*>(buffer_.data()), *block);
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

    // Closes and deletes the file.
    Status remove();

  private:
    StagingFile(std::FILE* handle, std::filesystem::path file, size_t K);
    Status rewind();
    Expected<size_t> readBlock(size_t patternsLeft);
    Status flush();

    std::FILE* handle_ = nullptr;
    std::filesystem::path file_;
    size_t K_ = 0;
    size_t patterns_ = 0;
    size_t blockPatterns_ = 0;
    std::vector<double> buffer_;
    size_t buffered_ = 0;  // values waiting in buffer_ to be written
};

}  // namespace tarnova::mlp
