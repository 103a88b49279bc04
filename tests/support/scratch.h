// Test fixtures: a private scratch directory per test, file helpers, and running
// a built program the way the front end does (no arguments, scratch directory as
// the working directory).
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#ifndef TARNOVA_BIN_DIR
#error "tests need TARNOVA_BIN_DIR, the folder of the built programs"
#endif

namespace tarnova::testing {

namespace fs = std::filesystem;

inline void writeText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

inline std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of a text, without their line ends.
inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The numbers of one line, read as a stream reads them.
inline std::vector<double> numbersOf(const std::string& line) {
    std::vector<double> values;
    std::istringstream in(line);
    for (double v; in >> v;) values.push_back(v);
    return values;
}

inline fs::path programPath(const std::string& name) { return fs::path(TARNOVA_BIN_DIR) / name; }

struct ProgramRun {
    int status = -1;     // exit status, or -1 when the program did not exit normally
    std::string output;  // standard output
    std::string errors;  // standard error
};

// Runs a built program with no arguments in `workingDirectory`.
inline ProgramRun runProgram(const std::string& name, const fs::path& workingDirectory) {
    fs::path out = workingDirectory / ".stdout.capture";
    fs::path err = workingDirectory / ".stderr.capture";
    std::string command = "cd '" + workingDirectory.string() + "' && '" +
                          programPath(name).string() + "' > '" + out.string() + "' 2> '" +
                          err.string() + "' < /dev/null";
    int raw = std::system(command.c_str());
    ProgramRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.output = readText(out);
    run.errors = readText(err);
    fs::remove(out);
    fs::remove(err);
    return run;
}

// A fresh scratch directory for each test, announced through TARNOVA_SCRATCH so
// that the code under test and the programs it starts use it.
class ScratchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        root_ =
            fs::temp_directory_path() / ("tarnova-test-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(root_);
        scratch_ = root_ / "temp";
        fs::create_directories(scratch_);
        ::setenv("TARNOVA_SCRATCH", scratch_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("TARNOVA_SCRATCH");
        if (!HasFailure()) fs::remove_all(root_);
    }

    fs::path scratch(const std::string& name) const { return scratch_ / name; }
    // Runs a tool in the scratch directory, as the front end starts it.
    ProgramRun runInScratch(const std::string& name) const { return runProgram(name, scratch_); }

    // The same, keeping every value the tool writes to flag.txt (see
    // flag_recorder.cpp); recordedFlags() then lists them in order.
    ProgramRun runRecordingFlags(const std::string& name) const {
        fs::remove(scratch_ / "flag.txt");
        ::setenv("LD_PRELOAD", TARNOVA_FLAG_RECORDER, 1);
        ::setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
        ProgramRun run = runInScratch(name);
        ::unsetenv("LD_PRELOAD");
        ::unsetenv("ASAN_OPTIONS");
        return run;
    }
    std::vector<std::string> recordedFlags() const {
        std::vector<std::string> values;
        std::string text = readText(scratch_ / "flag.txt");
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            if (end > start) values.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return values;
    }

    fs::path root_;
    fs::path scratch_;
};

}  // namespace tarnova::testing
