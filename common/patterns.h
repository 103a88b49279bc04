// Reading pattern files: white-space separated decimal numbers, K of them per
// pattern (the N inputs, then the M desired outputs where the data has them).
//
// A pattern counts when all K of its numbers were read before the end of the
// file; a final group of fewer than K numbers is ignored. Line breaks carry no
// meaning, CR is white space. Three conversions, as the C library reads numbers:
//
//   Double            "%lf": a number must start at each position; anything else
//                     stops the reader with a message naming the file, the line
//                     and the pattern.
//   Single            "%f": the same, rounded once to single precision.
//   TokenThenConvert  "%s" then the text-to-double conversion: each white-space
//                     token reads as the value of its leading numeric part, 0 when
//                     it has none, and is consumed whole.
//
// Values that the C library would read as infinite or NaN are refused: such data
// never produces a result. The reader streams the file through one buffer, so its
// memory does not grow with the number of patterns.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/expected.h"
#include "common/patternsource.h"

namespace tarnova {

class PatternReader final : public PatternSource {
  public:
    // Opens `file` for patterns of `valuesPerPattern` numbers (at least 1).
    static Expected<PatternReader> open(const std::filesystem::path& file, size_t valuesPerPattern,
                                        Conversion conversion);

    PatternReader(PatternReader&&) noexcept;
    PatternReader& operator=(PatternReader&&) noexcept;
    ~PatternReader();

    // Reads the next complete pattern into `pattern` (size valuesPerPattern()).
    // Returns false at the end of the data or on an error; failed() tells which.
    // With the Single conversion the doubles hold values exactly representable as
    // float; the float overload stores the same values.
    bool next(std::span<double> pattern) override;
    bool next(std::span<float> pattern) override;

    bool failed() const override { return !error_.empty(); }
    const std::string& error() const override { return error_; }

    // Complete patterns delivered since the file was opened or rewound.
    size_t patternsRead() const override { return patterns_; }
    // Numbers read after the last complete pattern once next() has returned false
    // at the end of the data (the ignored final group).
    size_t numbersLeftOver() const override { return leftOver_; }

    // Starts again at the first pattern.
    Status rewind() override;

    // Reads to the end, counting the complete patterns, then rewinds: the
    // counting pass of the tools that read exactly P patterns afterwards.
    Expected<size_t> countPatterns();

    // False when the file is too short for even one pattern (every number takes
    // a character and all but the last a separator): lets a caller refuse an
    // absurd width before allocating a pattern of it.
    bool canHoldAPattern() const;

    size_t valuesPerPattern() const override { return K_; }
    const std::string& fileName() const override { return name_; }

  private:
    PatternReader() = default;
    template <class T>
    bool readPattern(T* out);
    bool readValue(double& value, size_t index);
    bool skipSpace();
    bool tokenEnd(size_t& end);
    bool refill();
    bool parseNumber(size_t tokenEnd, double& value, size_t index);
    void failAt(size_t offset, const std::string& token, size_t index, const char* what);

    std::FILE* file_ = nullptr;
    std::string name_;
    size_t K_ = 0;
    Conversion conversion_ = Conversion::Double;
    std::unique_ptr<char[]> buffer_;  // not zero-filled: only read bytes are looked at
    size_t capacity_ = 0;
    size_t pos_ = 0;          // next unread byte in buffer_
    size_t end_ = 0;          // bytes of buffer_ holding data
    uint64_t discarded_ = 0;  // bytes of the file before buffer_[0]
    bool eof_ = false;
    size_t patterns_ = 0;
    size_t leftOver_ = 0;
    std::string error_;
};

// Counting pass on its own: the number of complete patterns in `file`.
Expected<size_t> countPatterns(const std::filesystem::path& file, size_t valuesPerPattern,
                               Conversion conversion);

}  // namespace tarnova
