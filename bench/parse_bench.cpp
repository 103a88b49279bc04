// Pattern parsing throughput: the pattern reader in each conversion against a
// plain fscanf loop, on a generated file of 1,000,000 lines of 24 numbers. Every
// value read must equal the C library's.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/patterns.h"
#include "common/random.h"

namespace {

using namespace tarnova;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr size_t kColumns = 24;

void generate(const fs::path& file, size_t lines) {
    std::FILE* out = std::fopen(file.c_str(), "w");
    UniformGenerator uniform(5, 77, 999);
    for (size_t line = 0; line < lines; ++line) {
        for (size_t c = 0; c < kColumns; ++c)
            std::fprintf(out, c + 1 < kColumns ? "%.6f " : "%.6f\n", (uniform.next() - 0.5) * 20.0);
    }
    std::fclose(out);
}

double seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

template <class T>
std::vector<T> readWithScanf(const fs::path& file, const char* format, double& elapsed) {
    auto start = Clock::now();
    std::FILE* in = std::fopen(file.c_str(), "r");
    std::vector<T> values;
    T value;
    while (std::fscanf(in, format, &value) == 1) values.push_back(value);
    std::fclose(in);
    elapsed = seconds(start);
    return values;
}

// The reader alone: values are summed, not stored, so the figure is the parser's.
double timeReader(const fs::path& file, Conversion conversion) {
    auto start = Clock::now();
    auto reader = PatternReader::open(file, kColumns, conversion);
    std::vector<double> pattern(kColumns);
    double sum = 0;
    while (reader->next(pattern)) sum += pattern[0];
    double elapsed = seconds(start);
    if (sum == 12345.678) std::printf(" ");
    return elapsed;
}

double timeScanf(const fs::path& file) {
    auto start = Clock::now();
    std::FILE* in = std::fopen(file.c_str(), "r");
    double value, sum = 0;
    while (std::fscanf(in, "%lf", &value) == 1) sum += value;
    std::fclose(in);
    double elapsed = seconds(start);
    if (sum == 12345.678) std::printf(" ");
    return elapsed;
}

template <class T>
std::vector<T> readWithReader(const fs::path& file, Conversion conversion, double& elapsed) {
    auto start = Clock::now();
    auto reader = PatternReader::open(file, kColumns, conversion);
    if (!reader) {
        std::fprintf(stderr, "%s\n", reader.error().c_str());
        std::exit(1);
    }
    std::vector<T> values, pattern(kColumns);
    while (reader->next(std::span<T>(pattern))) values.insert(values.end(), pattern.begin(), pattern.end());
    elapsed = seconds(start);
    return values;
}

}  // namespace

int main(int argc, char** argv) {
    size_t lines = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1000000;
    fs::path file = fs::temp_directory_path() / "tarnova-parse-bench.txt";
    generate(file, lines);
    double megabytes = double(fs::file_size(file)) / 1e6;
    std::printf("parse: %zu lines of %zu numbers, %.1f MB\n", lines, kColumns, megabytes);

    double ignored = 0;
    auto referenceDouble = readWithScanf<double>(file, "%lf", ignored);
    auto referenceSingle = readWithScanf<float>(file, "%f", ignored);
    bool sameDouble = readWithReader<double>(file, Conversion::Double, ignored) == referenceDouble;
    bool sameSingle = readWithReader<float>(file, Conversion::Single, ignored) == referenceSingle;
    bool sameToken =
        readWithReader<double>(file, Conversion::TokenThenConvert, ignored) == referenceDouble;
    referenceDouble = {};
    referenceSingle = {};

    double scanfDouble = timeScanf(file);
    double tDouble = timeReader(file, Conversion::Double);
    double tSingle = timeReader(file, Conversion::Single);
    double tToken = timeReader(file, Conversion::TokenThenConvert);
    fs::remove(file);

    std::printf("%-34s %9s %9s %s\n", "work", "MB/s", "vs fscanf", "same values");
    std::printf("%-34s %9.1f %9s %s\n", "fscanf(\"%lf\") loop", megabytes / scanfDouble, "1.0x", "-");
    std::printf("%-34s %9.1f %8.1fx %s\n", "pattern reader, double", megabytes / tDouble,
                scanfDouble / tDouble, sameDouble ? "yes" : "NO");
    std::printf("%-34s %9.1f %8.1fx %s\n", "pattern reader, single", megabytes / tSingle,
                scanfDouble / tSingle, sameSingle ? "yes" : "NO");
    std::printf("%-34s %9.1f %8.1fx %s\n", "pattern reader, token then convert",
                megabytes / tToken, scanfDouble / tToken, sameToken ? "yes" : "NO");
    return sameDouble && sameSingle && sameToken ? 0 : 1;
}
