// What every benchmark program shares: clocks, generated data, the table rows.
//
// The machine is shared, so every figure is taken from the process's CPU time
// (user + system, getrusage), which other programs disturb far less than the
// wall clock. Data come from fixed generator seeds: two runs measure the same
// numbers.
#pragma once

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/expected.h"
#include "common/random.h"
#include "common/threads.h"

namespace tarnova::bench {

namespace fs = std::filesystem;

// CPU seconds of this process so far.
inline double cpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// CPU seconds taken by `work`.
template <class Work>
double cpuTimeOf(Work&& work) {
    const double start = cpuSeconds();
    work();
    return cpuSeconds() - start;
}

// The least CPU time of `repeats` runs of `work`: other programs on the machine
// only ever add time, so the least is the closest to the work's own.
template <class Work>
double leastCpuTimeOf(int repeats, Work&& work) {
    double least = cpuTimeOf(work);
    for (int run = 1; run < repeats; ++run) least = std::min(least, cpuTimeOf(work));
    return least;
}

// Wall-clock seconds, for the work shared among threads: their CPU times add up,
// so only the wall clock shows what the threads gain.
inline double wallSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

struct Times {
    double cpu = 1e30, wall = 1e30;
    void keepLeast(double cpuTaken, double wallTaken) {
        cpu = std::min(cpu, cpuTaken);
        wall = std::min(wall, wallTaken);
    }
};

// The least CPU time and the least wall time of `repeats` runs of `work`.
template <class Work>
Times leastTimesOf(int repeats, Work&& work) {
    Times least;
    for (int run = 0; run < repeats; ++run) {
        const double cpu = cpuSeconds(), wall = wallSeconds();
        work();
        least.keepLeast(cpuSeconds() - cpu, wallSeconds() - wall);
    }
    return least;
}

// The same on one thread and on all of them (see common/threads.h): `work(run)`
// is told which of the two it is, 0 for one thread, 1 for all, so that it can
// keep both results for the check.
template <class Work>
std::pair<Times, Times> oneAndAllThreads(int repeats, Work&& work);

// A private folder for the data files of one run, removed at the end.
class WorkFolder {
  public:
    explicit WorkFolder(const std::string& name)
        : path_(fs::temp_directory_path() /
                ("tarnova-bench-" + name + "-" + std::to_string(::getpid()))) {
        fs::create_directories(path_);
    }
    ~WorkFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    fs::path file(const std::string& name) const { return path_ / name; }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Stops the program with the message of a failed step: a benchmark that cannot
// run has nothing to report.
inline void need(const Status& status) {
    if (!status) {
        std::fprintf(stderr, "benchmark failed: %s\n", status.error().c_str());
        std::exit(2);
    }
}

template <class T>
T need(Expected<T> value) {
    if (!value) {
        std::fprintf(stderr, "benchmark failed: %s\n", value.error().c_str());
        std::exit(2);
    }
    return std::move(value).value();
}

// A smooth target with some noise, so that training has something to find.
inline double targetOf(const double* x, size_t n, size_t output, UniformGenerator& uniform) {
    double value = 0.1 * double(output);
    for (size_t i = 0; i < n; ++i) value += std::sin(double(i + output + 1) * x[i]) / double(i + 1);
    return value + 0.05 * (uniform.next() - 0.5);
}

// A pattern file of `patterns` lines: `inputs` uniform values in [-1, 1), then
// `outputs` targets, every value "%.6f".
inline void writePatternFile(const fs::path& file, size_t patterns, size_t inputs, size_t outputs,
                             unsigned seed = 1) {
    std::FILE* out = std::fopen(file.c_str(), "w");
    if (!out) {
        std::fprintf(stderr, "benchmark failed: cannot create %s\n", file.c_str());
        std::exit(2);
    }
    UniformGenerator uniform(int(seed), 77, 999);
    std::vector<double> x(inputs);
    for (size_t p = 0; p < patterns; ++p) {
        for (double& value : x) value = uniform.next() * 2.0 - 1.0;
        for (double value : x) std::fprintf(out, "%.6f ", value);
        for (size_t m = 0; m < outputs; ++m)
            std::fprintf(out, "%.6f ", targetOf(x.data(), inputs, m, uniform));
        std::fputc('\n', out);
    }
    std::fclose(out);
}

// One row of the suite's table: the work, the plain reference loop's figure, the
// toolkit's figure, their unit, and the check (whether both gave the same bits).
enum class Same { Yes, No, NotCompared };

inline void printHeader(std::FILE* to = stdout) {
    std::fprintf(to, "%-58s %12s %12s %-8s %s\n", "work", "plain loop", "toolkit", "unit", "check");
}

inline void printRow(const std::string& work, double reference, double figure,
                     const std::string& unit, const std::string& check, std::FILE* to = stdout) {
    auto number = [](double value) {
        char text[32];
        if (std::isnan(value))
            std::snprintf(text, sizeof text, "-");
        else
            std::snprintf(text, sizeof text, value >= 100 ? "%.0f" : "%.2f", value);
        return std::string(text);
    };
    std::fprintf(to, "%-58s %12s %12s %-8s %s\n", work.c_str(), number(reference).c_str(),
                 number(figure).c_str(), unit.c_str(), check.c_str());
    std::fflush(to);
}

inline void printRow(const std::string& work, double reference, double figure,
                     const std::string& unit, Same same, std::FILE* to = stdout) {
    const char* check = same == Same::Yes ? "same bits" : same == Same::No ? "BITS DIFFER" : "-";
    printRow(work, reference, figure, unit, check, to);
}

inline constexpr double kNoFigure = NAN;

inline Same sameWhen(bool equal) { return equal ? Same::Yes : Same::No; }

// Bitwise equality of two arrays of doubles (NaN-safe, -0 differs from +0).
inline bool sameBits(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::memcmp(&a[i], &b[i], sizeof(double)) != 0) return false;
    }
    return true;
}

template <class Work>
std::pair<Times, Times> oneAndAllThreads(int repeats, Work&& work) {
    limitThreads(1);
    const Times one = leastTimesOf(repeats, [&] { work(0); });
    limitThreads(0);
    const Times all = leastTimesOf(repeats, [&] { work(1); });
    return {one, all};
}

// "2 threads": the count the second figure of a pair was taken with.
inline std::string allThreads() { return std::to_string(threadCount()) + " threads"; }

// Rows for a figure taken on one thread and on all: CPU time on one thread, and
// the wall time on one and on all (their CPU times add up, so only the wall
// clock shows the gain), each next to the same plain figure.
inline void printThreadRows(const std::string& work, double reference,
                            const std::pair<Times, Times>& times, double scale,
                            const std::string& unit, Same same) {
    printRow(work + ", 1 thread, CPU", reference, times.first.cpu * scale, unit, same);
    printRow(work + ", 1 thread, wall", reference, times.first.wall * scale, unit, same);
    printRow(work + ", " + allThreads() + ", wall", reference, times.second.wall * scale, unit,
             same);
}

// The same rows for a rate: `amount` (say GFLOP) done in the plain time and in
// the times of one thread and of all.
inline void printRateRows(const std::string& work, double amount, double plainTime,
                          const std::pair<Times, Times>& times, const std::string& unit,
                          Same same) {
    printRow(work + ", 1 thread, CPU", amount / plainTime, amount / times.first.cpu, unit, same);
    printRow(work + ", 1 thread, wall", amount / plainTime, amount / times.first.wall, unit, same);
    printRow(work + ", " + allThreads() + ", wall", amount / plainTime, amount / times.second.wall,
             unit, same);
}

}  // namespace tarnova::bench
