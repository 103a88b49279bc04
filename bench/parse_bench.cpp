// Pattern parsing throughput: the pattern reader in each conversion against a
// plain fscanf loop, on a generated file of 300,000 lines of 24 numbers (the
// first argument changes the count). Every value read must equal the C
// library's.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support.h"
#include "common/patterns.h"
#include "common/random.h"

namespace {

using namespace tarnova;
namespace fs = std::filesystem;

// Values per generated line. The pattern reader is opened with this width, so each next() call
// yields one whole line.
constexpr size_t kColumns = 24;

// Writes `lines` lines of kColumns values, each (u - 0.5) * 20 from a generator with fixed seeds,
// so every run parses the same file. With u in [0, 1), as writePatternFile's use of next()
// implies, the values lie in [-10, 10).
void generate(const fs::path& file, size_t lines) {
    std::FILE* out = std::fopen(file.c_str(), "w");
    UniformGenerator uniform(5, 77, 999);
    // For kColumns = 24, columns 0 to 22 end with a space and column 23 ends the line, so fscanf
    // and the reader see the same 24 numbers per line.
    for (size_t line = 0; line < lines; ++line) {
        for (size_t c = 0; c < kColumns; ++c)
            std::fprintf(out, c + 1 < kColumns ? "%.6f " : "%.6f\n", (uniform.next() - 0.5) * 20.0);
    }
    std::fclose(out);
}

// Reads values with fscanf until one fails to match, at the end of the file or on bad text.
// Whitespace and newlines are skipped, so the result is one flat list in file order, like
// readWithReader's concatenated patterns.
template <class T>
std::vector<T> readWithScanf(const fs::path& file, const char* format) {
    std::FILE* in = std::fopen(file.c_str(), "r");
    std::vector<T> values;
    // T must match the format: double for "%lf", float for "%f".
    T value;
    while (std::fscanf(in, format, &value) == 1) values.push_back(value);
    std::fclose(in);
    return values;
}

// The reader alone: values are summed, not stored, so the figure is the parser's.
// CPU time, as everywhere in the suite.
double timeReader(const fs::path& file, Conversion conversion) {
    // The clock starts before open, so opening the file counts in the figure, as fopen does in
    // timeScanf.
    const double start = bench::cpuSeconds();
    auto reader = PatternReader::open(file, kColumns, conversion);
    // One buffer is reused for every line, and only column 0 is summed. The parser still converts
    // all 24 numbers.
    std::vector<double> pattern(kColumns);
    double sum = 0;
    while (reader->next(pattern)) sum += pattern[0];
    const double elapsed = bench::cpuSeconds() - start;
    // The sum is tested so the loop's result has a use; the space is printed only on an exact
    // match.
    if (sum == 12345.678) std::printf(" ");
    return elapsed;
}

// The fscanf counterpart of timeReader: open, read, sum and close all fall inside the timed span,
// so both figures cover the same work on the same file.
template <class T>
double timeScanf(const fs::path& file, const char* format) {
    const double start = bench::cpuSeconds();
    std::FILE* in = std::fopen(file.c_str(), "r");
    T value;
    double sum = 0;
    while (std::fscanf(in, format, &value) == 1) sum += value;
    std::fclose(in);
    const double elapsed = bench::cpuSeconds() - start;
    if (sum == 12345.678) std::printf(" ");
    return elapsed;
}

// On an open failure this prints the reader's error and exits with status 1. Each next() fills
// kColumns values of T, which are appended in order, so the list lines up element for element with
// readWithScanf's.
template <class T>
std::vector<T> readWithReader(const fs::path& file, Conversion conversion) {
    auto reader = PatternReader::open(file, kColumns, conversion);
    if (!reader) {
        std::fprintf(stderr, "%s\n", reader.error().c_str());
        std::exit(1);
    }
    std::vector<T> values, pattern(kColumns);
    while (reader->next(std::span<T>(pattern)))
        values.insert(values.end(), pattern.begin(), pattern.end());
    return values;
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number gives 0 lines. The file is then empty, every list is empty, and
    // all checks compare equal.
    size_t lines = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 300000;
    fs::path file =
        fs::temp_directory_path() / ("tarnova-parse-bench-" + std::to_string(::getpid()));
    generate(file, lines);
    // MB means 10^6 bytes. Each value takes about 9 to 10 characters, so 300,000 lines of 24 take
    // roughly 65 to 70 MB. Every rate below divides this size by CPU seconds.
    double megabytes = double(fs::file_size(file)) / 1e6;
    std::fprintf(stderr, "  # parse: %zu lines of %zu numbers, %.1f MB\n", lines, kColumns,
                 megabytes);

    // The reference lists are read before any timing.
    auto referenceDouble = readWithScanf<double>(file, "%lf");
    auto referenceSingle = readWithScanf<float>(file, "%f");
    // Vector == compares element by element with ==, so each value the reader gives must equal
    // fscanf's.
    bool sameDouble = readWithReader<double>(file, Conversion::Double) == referenceDouble;
    bool sameSingle = readWithReader<float>(file, Conversion::Single) == referenceSingle;
    // Token-then-convert is checked against the double reference.
    bool sameToken = readWithReader<double>(file, Conversion::TokenThenConvert) == referenceDouble;
    // Empties the reference lists, which are not needed after the checks.
    referenceDouble = {};
    referenceSingle = {};

    const double scanfDouble = timeScanf<double>(file, "%lf");
    const double scanfSingle = timeScanf<float>(file, "%f");
    const double tDouble = timeReader(file, Conversion::Double);
    const double tSingle = timeReader(file, Conversion::Single);
    const double tToken = timeReader(file, Conversion::TokenThenConvert);
    // The file is removed after the last timing.
    fs::remove(file);

    using bench::printRow;
    using bench::sameWhen;
    printRow("parse, double (plain: fscanf \"%lf\")", megabytes / scanfDouble, megabytes / tDouble,
             "MB/s", sameWhen(sameDouble));
    printRow("parse, single (plain: fscanf \"%f\")", megabytes / scanfSingle, megabytes / tSingle,
             "MB/s", sameWhen(sameSingle));
    // The token-then-convert row reuses the "%lf" fscanf time as its plain figure.
    printRow("parse, token then convert (plain: \"%lf\")", megabytes / scanfDouble,
             megabytes / tToken, "MB/s", sameWhen(sameToken));
    // Exit status 1 when any conversion disagrees with the C library.
    return sameDouble && sameSingle && sameToken ? 0 : 1;
}
