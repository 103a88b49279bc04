// Where a method's patterns come from: a pattern file (PatternReader) or
// numbers already in memory (PatternArray). Both deliver the same sequence of
// patterns of K values, so a method fed from memory computes exactly what it
// computes from a file holding the same numbers.
#pragma once

#include <span>
#include <string>

#include "common/expected.h"

namespace tarnova {

enum class Conversion { Double, Single, TokenThenConvert };

class PatternSource {
  public:
    virtual ~PatternSource() = default;

    // Reads the next complete pattern into `pattern` (size valuesPerPattern()).
    // Returns false at the end of the data or on an error; failed() tells which.
    virtual bool next(std::span<double> pattern) = 0;
    virtual bool next(std::span<float> pattern) = 0;
    virtual bool failed() const = 0;
    virtual const std::string& error() const = 0;

    // Complete patterns delivered since the start or the last rewind.
    virtual size_t patternsRead() const = 0;
    // Starts again at the first pattern.
    virtual Status rewind() = 0;

    // Numbers after the last complete pattern once next() has returned false at
    // the end of the data (an array has none).
    virtual size_t numbersLeftOver() const { return 0; }

    virtual size_t valuesPerPattern() const = 0;
    // What messages call the data: the pattern file's path, or the array's name.
    virtual const std::string& fileName() const = 0;
};

// P patterns of K doubles in memory, row after row, borrowed from the caller
// (who keeps them alive and unchanged while the source is used). The conversion
// is the one a reader of the same numbers as text would apply: Single rounds
// every value once to single precision; Double and TokenThenConvert take the
// value as it is. Values are expected finite: the caller checks that, as the
// file reader refuses infinities and NaN.
class PatternArray final : public PatternSource {
  public:
    PatternArray(const double* values, size_t patterns, size_t valuesPerPattern,
                 Conversion conversion, std::string name);

    bool next(std::span<double> pattern) override;
    bool next(std::span<float> pattern) override;
    bool failed() const override { return false; }
    const std::string& error() const override { return noError_; }
    size_t patternsRead() const override { return next_; }
    Status rewind() override;
    size_t valuesPerPattern() const override { return K_; }
    const std::string& fileName() const override { return name_; }

  private:
    const double* values_;
    size_t P_, K_;
    Conversion conversion_;
    std::string name_;
    std::string noError_;
    size_t next_ = 0;
};

}  // namespace tarnova
