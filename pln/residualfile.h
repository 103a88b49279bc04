// The residual file: per training pattern, in file order, the N normalised inputs
// z and then the M residual targets r that the global map leaves unexplained.
// Every stage after the global map reads it again from the start.
//
// Raw form: a pattern store of 8-byte doubles in the machine's byte order, no
// separators, so no text is parsed again; it is read in large blocks (in memory
// for data that already sits there). Text form: every value
// written " %lf" and a line end per pattern, read back token by token with the
// text-to-number conversion (the stages then see the values rounded to six
// decimals, as the text form implies).
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/expected.h"
#include "common/patterns.h"
#include "common/patternstore.h"

namespace tarnova::pln {

enum class ResidualFormat { Raw, Text };

class ResidualFile {
  public:
    // Creates (or empties) the file.
    static Expected<ResidualFile> create(const std::filesystem::path& file, int N, int M,
                                         ResidualFormat format);
    // The raw form in memory.
    static ResidualFile inMemory(int N, int M);

    ResidualFile(ResidualFile&&) noexcept;
    ResidualFile& operator=(ResidualFile&&) noexcept;
    ~ResidualFile();

    // Appends one pattern: z (N values) and r (M values).
    void append(const double* z, const double* r);
    // Ends writing (reporting a failed write) and positions at the first pattern.
    Status rewind();

    // The next pattern's N+M values, valid until the next call; nullptr at the end
    // of the data or on an error (failed() tells which).
    const double* next();
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    // Reads exactly `count` patterns, giving each to `use`; an early end is an
    // error naming the file.
    template <class Use>
    Status forEach(size_t count, Use&& use) {
        if (auto rewound = rewind(); !rewound) return rewound;
        for (size_t p = 0; p < count; ++p) {
            const double* pattern = next();
            if (!pattern) return shortRead(p);
            use(pattern);
        }
        return success();
    }

    // Closes and deletes the file.
    void remove();

    const std::string& name() const { return name_; }
    int valuesPerPattern() const { return K_; }

  private:
    ResidualFile() = default;
    Status shortRead(size_t patternsRead);

    std::optional<PatternStore> raw_;
    std::FILE* file_ = nullptr;  // the text form
    std::string name_;
    int N_ = 0;
    int K_ = 0;
    ResidualFormat format_ = ResidualFormat::Raw;
    bool writing_ = true;
    // Text reading.
    std::optional<PatternReader> text_;
    std::vector<double> pattern_;
    std::string error_;
};

}  // namespace tarnova::pln
