// Every training tool on a large pattern file: its peak memory must not grow with
// the number of patterns P, and its results must hold up.
//
// The large file is the 100,000-pattern base file written P / 100,000 times over,
// generated into a private folder for the run and removed at its end. Each tool
// runs on both files; its peak resident size (from wait4) on the large one must be
// within 10 % of the base run's. Both runs must end with their end value and with
// only finite numbers in their files, in files of the same shape. And because the
// large file is the base file repeated, every result that is a mean over the
// patterns must agree with the base run's up to the rounding of longer sums: the
// MLP's training errors (its weights come out of ill-conditioned solves that
// magnify that rounding), the pruning, the functional link network, the
// covariance and its eigenvectors. The tools that learn one pattern at a time
// (the self-organising maps of mapgroup and of the piecewise linear networks) see
// the data more often, and k-means draws its first centers from all patterns:
// their results may differ.
//
//   largedata_bench [P]     P a multiple of 100,000 (default 5,000,000)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/programrun.h"
#include "bench/support.h"

namespace {

using namespace tarnova;
using namespace tarnova::bench;

constexpr size_t kBasePatterns = 100000, kInputs = 8, kOutputs = 2;
constexpr double kMemorySlack = 0.10;
// Numbers printed with six decimals, from sums 50 times longer.
constexpr double kAgreement = 1e-4;

struct Tool {
    const char* program;
    std::string job;             // after the pattern file's line
    const char* endValue;
    std::set<std::string> agreeing;  // files whose numbers agree between the runs; "*": all
    bool takesTurns = false;
};

std::vector<Tool> tools(const fs::path& weights) {
    return {
        {"mlptrain", "8\n2\n10\n3\n", "-1", {"result.txt", "resultfordisplay.txt"}},
        {"netshrink", weights.string() + "\n5\n", "-1", {"*"}},
        {"pwlfit", "8\n2\n4\n2\n", "-1", {}},
        {"netwidth", "8\n2\n4\n2\n", "-1", {}},
        {"inputrank", "8\n2\n4\n", "-1", {}},
        {"polynet", "8\n2\n2\n", "-3", {"*"}},
        {"eigvalues", "10\n1\n8\n", "-2", {"*"}},
        {"eigxform", "10\n1\n8\n3\n", "-1", {"*"}},
        {"mapgroup", "10\n8\n10\n3\n", "-1", {}, true},
        {"centroids", "10\n8\n10\n3\n", "-1", {}, true},
    };
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every number of every file a run left, file by file ("inf" and "nan" count as
// numbers, so that they are caught); the pattern file's path is not a number.
std::map<std::string, std::vector<double>> numbersOf(const fs::path& scratch) {
    std::map<std::string, std::vector<double>> files;
    for (const auto& entry : fs::directory_iterator(scratch)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name == "temp.txt" || name == "flag.txt" ||
            fs::file_size(entry.path()) > (64u << 20))
            continue;
        std::string text = readAll(entry.path());
        if (text.find('\0') != std::string::npos) continue;  // binary staging copies
        std::vector<double>& values = files[name];
        std::istringstream words(text);
        for (std::string word; words >> word;) {
            char* end = nullptr;
            double value = std::strtod(word.c_str(), &end);
            if (end != word.c_str() && *end == '\0') values.push_back(value);
        }
    }
    return files;
}

struct Check {
    bool passed = true;
    std::string note;
    void fail(const std::string& why) {
        passed = false;
        note += (note.empty() ? "" : "; ") + why;
    }
};

Check compare(const Tool& tool, const Run& base, const Run& large, const fs::path& baseScratch,
              const fs::path& largeScratch, size_t repeats) {
    Check check;
    for (const auto& [run, scratch] : {std::pair{&base, baseScratch}, std::pair{&large, largeScratch}}) {
        if (run->status != 0) check.fail("exit " + std::to_string(run->status));
        if (readFirstLine(scratch / "flag.txt").rfind(tool.endValue, 0) != 0)
            check.fail("no end value in " + scratch.filename().string());
    }
    if (large.peakMB > base.peakMB * (1.0 + kMemorySlack))
        check.fail("peak memory grows");
    const auto small = numbersOf(baseScratch), big = numbersOf(largeScratch);
    double worst = 0.0;
    std::string worstFile;
    for (const auto& [name, values] : big) {
        for (double v : values)
            if (!std::isfinite(v)) check.fail(name + " holds a non-finite number");
        auto other = small.find(name);
        if (other == small.end()) {
            check.fail(name + " is not written by the base run");
            continue;
        }
        const std::vector<double>& expected = other->second;
        // A file of one line per pattern holds the base run's lines `repeats`
        // times, after the same header of `header` numbers.
        const size_t grown = expected.size() * repeats - values.size();
        const size_t header = repeats > 1 ? grown / (repeats - 1) : 0;
        if (values.size() > expected.size() * repeats || grown % std::max<size_t>(1, repeats - 1) ||
            header > expected.size() || (header == expected.size() && values.size() != header)) {
            check.fail(name + " differs in shape from the base run's");
            continue;
        }
        if (!tool.agreeing.count("*") && !tool.agreeing.count(name)) continue;
        const size_t body = expected.size() - header;
        for (size_t i = 0; i < values.size(); ++i) {
            const double want = i < header ? expected[i] : expected[header + (i - header) % body];
            // Counts of patterns grow with the file.
            if (want != 0.0 && values[i] == want * double(repeats)) continue;
            const double difference = std::fabs(values[i] - want) / std::max(1.0, std::fabs(want));
            if (difference > worst) {
                worst = difference;
                worstFile = name;
            }
        }
    }
    char text[128];
    if (tool.agreeing.empty())
        std::snprintf(text, sizeof text, "finite, shaped as the base run's");
    else
        std::snprintf(text, sizeof text, "agree with the base run's within %.2g%s%s", worst,
                      worstFile.empty() ? "" : " in ", worstFile.c_str());
    check.note += (check.note.empty() ? "" : "; ") + std::string(text);
    if (worst > kAgreement) check.fail("results differ");
    return check;
}

Run runTool(const Tool& tool, const fs::path& data, const fs::path& scratch) {
    fs::create_directories(scratch);
    fs::permissions(scratch, fs::perms::owner_all);
    writeText(scratch / "temp.txt", data.string() + "\n" + tool.job);
    return tool.takesTurns ? runTakingTurns(tool.program, scratch) : runProgram(tool.program, scratch);
}

}  // namespace

int main(int argc, char** argv) {
    const size_t patterns = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 5000000;
    if (patterns < kBasePatterns || patterns % kBasePatterns != 0) {
        std::fprintf(stderr, "usage: largedata_bench [P], P a multiple of %zu\n", kBasePatterns);
        return 2;
    }
    WorkFolder folder("largedata");
    // One name for both files: netshrink checks the name its network was trained on.
    fs::create_directories(folder.file("base"));
    fs::create_directories(folder.file("large"));
    const fs::path base = folder.file("base") / "data.tra", large = folder.file("large") / "data.tra";
    const double generated = [&] {
        const auto start = std::chrono::steady_clock::now();
        writePatternFile(base, kBasePatterns, kInputs, kOutputs);
        const std::string copy = readAll(base);
        std::ofstream out(large, std::ios::binary);
        for (size_t r = 0; r < patterns / kBasePatterns; ++r) out << copy;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }();
    std::printf("P0 = %zu and P = %zu patterns of %zu numbers (%.0f MB), written in %.0f s\n\n",
                kBasePatterns, patterns,
                kInputs + kOutputs, double(fs::file_size(large)) / 1e6, generated);
    std::printf("%-10s %12s %12s %10s %10s %10s  %s\n", "tool", "peak MB, P0", "peak MB, P",
                "CPU s, P0", "CPU s, P", "wall s, P", "check");
    std::fflush(stdout);

    bool allPassed = true;
    const fs::path weights = folder.file("net.wts");
    for (const Tool& tool : tools(weights)) {
        const fs::path baseScratch = folder.file(std::string(tool.program) + "-base");
        const fs::path largeScratch = folder.file(std::string(tool.program) + "-large");
        const Run small = runTool(tool, base, baseScratch);
        if (std::string(tool.program) == "mlptrain")
            fs::copy_file(baseScratch / "result.wts", weights, fs::copy_options::overwrite_existing);
        const Run big = runTool(tool, large, largeScratch);
        const Check check =
            compare(tool, small, big, baseScratch, largeScratch, patterns / kBasePatterns);
        allPassed = allPassed && check.passed;
        std::printf("%-10s %12.1f %12.1f %10.1f %10.1f %10.1f  %s: %s\n", tool.program,
                    small.peakMB, big.peakMB, small.cpuSeconds, big.cpuSeconds, big.seconds,
                    check.passed ? "ok" : "FAILED", check.note.c_str());
        std::fflush(stdout);
        fs::remove_all(largeScratch);  // staging copies of the large file are large too
    }
    return allPassed ? 0 : 1;
}
