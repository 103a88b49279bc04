// The table of every tool that writes results, each with a good job on real
// inputs: shared by the bad-input matrix and the fault injection.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/scratch.h"

#ifndef TARNOVA_EXAMPLES_DIR
#error "the tool table needs TARNOVA_EXAMPLES_DIR, the folder of the example data"
#endif

namespace tarnova::reliability {

namespace fs = std::filesystem;
using testing::readText;
using testing::writeText;

// A tool's good job: its tokens, with the names of files in the scratch
// directory standing for themselves (they are made absolute when written).
struct ToolCase {
    std::string program;
    std::vector<std::string> job;
    std::vector<std::string> endValues;  // values that mean "finished"
    std::string jobFile = "temp.txt";
    int dataSlot = 0;                   // the pattern file's token, -1 when none
    std::vector<int> sizeSlots;         // tokens where 0, -3 and 10^9 are sizes out of range
    int weightsSlot = -1;               // the weights or matrix file's token
    std::string output = "result.txt";  // a file the tool must be able to write
    std::string flagBefore;             // what the front end writes before the start
    // Variants that are legal input for this tool (counting an empty file gives 0).
    std::vector<std::string> accepts = {};
    // Takes turns with the front end once its data is read: only inputs it must
    // refuse are tried here (its exchange has tests of its own).
    bool takesTurns = false;
};

// Files every case starts from (regression data: 4 inputs, 3 outputs).
// Test names and messages show a case by its program.
inline void PrintTo(const ToolCase& tool, std::ostream* out) { *out << tool.program; }

inline const std::vector<std::string> kInputs = {
    "data.tra", "test.tes", "clusters.tra", "series.txt",   "mlp.wts",     "pln.wts",
    "poly.wts", "klt.txt",  "xklt.txt",     "singular.txt", "centers.wts",
};

inline std::vector<ToolCase> toolCases() {
    return {
        {"mlptrain", {"data.tra", "4", "3", "3", "2"}, {"-1"}, "temp.txt", 0, {1, 2}},
        {"netscore", {"test.tes", "mlp.wts"}, {"-1"}, "temp.txt", 0, {}, 1},
        {"netapply", {"test.tes", "mlp.wts", "1"}, {"-1"}, "temp.txt", 0, {}, 1},
        {"netshrink", {"data.tra", "mlp.wts", "2"}, {"-1"}, "temp.txt", 0, {}, 1},
        {"pwlfit", {"data.tra", "4", "3", "4", "2"}, {"-1"}, "temp.txt", 0, {1, 2, 3}},
        {"netwidth", {"data.tra", "4", "3", "4", "2"}, {"-1"}, "temp.txt", 0, {1, 2, 3}},
        {"inputrank",
         {"data.tra", "4", "3", "4"},
         {"-1"},
         "temp.txt",
         0,
         {1, 2, 3},
         -1,
         "resultinputrank.txt"},
        {"pwlscore", {"test.tes", "pln.wts"}, {"-1"}, "temp.txt", 0, {}, 1},
        {"pwlapply", {"test.tes", "pln.wts", "1"}, {"-1"}, "temp.txt", 0, {}, 1},
        {"polynet", {"data.tra", "4", "3", "2"}, {"-3"}, "temp.txt", 0, {1, 2, 3}},
        {"polyscore", {"test.tes", "poly.wts"}, {"-1"}, "temp.txt", 0, {}, 1},
        {"polyapply", {"test.tes", "poly.wts", "1"}, {"-1"}, "temp.txt", 0, {}, 1},
        // The self-test data and its switch are optional: a shorter job is still whole.
        {"netexport",
         {"mlp.wts", "c", "exported.c", "test.tes", "1"},
         {"-1"},
         "temp.txt",
         3,
         {},
         0,
         "exported.c",
         "",
         {"short job file"}},
        {"eigvalues",
         {"data.tra", "7", "1", "4"},
         {"-2"},
         "temp.txt",
         0,
         {1, 3},
         -1,
         "singular.txt"},
        {"eigxform",
         {"data.tra", "7", "1", "4", "2"},
         {"-1"},
         "temp.txt",
         0,
         {1, 3, 4},
         -1,
         "kltmatrix.txt"},
        {"eigproject",
         {"data.tra", "7", "1", "4", "2"},
         {"-1"},
         "temp.txt",
         0,
         {1, 3, 4},
         -1,
         "resultxklt.txt"},
        {"eigrestore", {"xklt.txt", "klt.txt"}, {"-1"}, "temp.txt", -1, {}, 1, "resultxback.txt"},
        {"Energy", {"singular.txt", "2"}, {"-1"}, "temp1.txt", -1},
        {"nearcenter", {"centers.wts"}, {"-1"}, "temp.txt", -1, {}, 0, "resultclass.txt"},
        {"colbins",
         {"series.txt", "1", "1", "1", "2000", "10"},
         {"0"},
         "temp.txt",
         0,
         {1, 5},
         -1,
         "histogram.txt",
         "1"},
        // The data utilities read their job by line, so a path with a blank works;
        // counting reports any width and any file, empty or not.
        {"count",
         {"data.tra", "4", "3"},
         {"-1"},
         "temp.txt",
         0,
         {1},
         -1,
         "result.txt",
         "",
         {"empty pattern file", "path with white space", "size field 0", "size field 1000000000"}},
        {"colstats",
         {"data.tra", "4", "3"},
         {"-1"},
         "temp.txt",
         0,
         {1},
         -1,
         "result.txt",
         "",
         {"path with white space", "size field 0"}},
        {"mapgroup",
         {"clusters.tra", "2", "2", "5", "3"},
         {"-1"},
         "temp.txt",
         0,
         {1, 2, 3},
         -1,
         "resultfordisplay3.txt",
         "1",
         {},
         true},
        {"centroids",
         {"clusters.tra", "2", "2", "5", "3"},
         {"-1"},
         "temp.txt",
         0,
         {1, 2, 3},
         -1,
         "centroids.tmp",
         "1",
         {},
         true},
    };
}

inline std::string firstLines(const std::string& text, int lines) {
    size_t end = 0;
    for (int i = 0; i < lines && end != std::string::npos; ++i) end = text.find('\n', end + 1);
    return text.substr(0, end == std::string::npos ? text.size() : end + 1);
}

// Real inputs for every tool, made by the training tools themselves.
inline void makeInputs(const fs::path& dir) {
    ::setenv("TARNOVA_SCRATCH", dir.c_str(), 1);
    const fs::path examples = TARNOVA_EXAMPLES_DIR;
    writeText(dir / "data.tra", firstLines(readText(examples / "regression.tra"), 200));
    writeText(dir / "test.tes", firstLines(readText(examples / "regression.tes"), 100));
    writeText(dir / "clusters.tra", readText(examples / "clusters.tra"));
    writeText(dir / "series.txt", readText(examples / "series.txt"));
    auto train = [&](const std::string& program, const std::string& job) {
        writeText(dir / "temp.txt", job);
        auto run = testing::runProgram(program, dir);
        ASSERT_EQ(run.status, 0) << program << ": " << run.errors;
    };
    std::string data = (dir / "data.tra").string();
    train("mlptrain", data + " 4 3 3 2\n");
    fs::copy_file(dir / "result.wts", dir / "mlp.wts");
    train("pwlfit", data + " 4 3 3 2\n");
    fs::copy_file(dir / "2.wts", dir / "pln.wts");
    train("polynet", data + " 4 3 2\n");
    fs::copy_file(dir / "weights1.wts", dir / "poly.wts");
    train("eigxform", data + " 7 1 4 2\n");
    fs::copy_file(dir / "kltmatrix.txt", dir / "klt.txt");
    fs::copy_file(dir / "resultxklt.txt", dir / "xklt.txt");
    train("eigvalues", data + " 7 1 4\n");
    writeText(dir / "centers.wts", (dir / "clusters.tra").string() +
                                       "\n2\n2\n2\nClustering_Algorithm_is_KMEANS\n"
                                       "-1.000000\t0.500000\t\n2.000000\t-3.000000\t\n");
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (std::find(kInputs.begin(), kInputs.end(), name) == kInputs.end())
            fs::remove_all(entry.path());
    }
    ::unsetenv("TARNOVA_SCRATCH");
}

// The job of `tool` into its job file; the names of files in `scratch` become
// absolute paths there.
inline void writeJob(const ToolCase& tool, const fs::path& scratch) {
    std::string text;
    for (const auto& token : tool.job) {
        bool isFile = fs::exists(scratch / token) || token.find('.') != std::string::npos;
        bool isNumber = !token.empty() &&
                        (std::isdigit(static_cast<unsigned char>(token[0])) || token[0] == '-');
        text += (isFile && !isNumber && token.front() != '/') ? (scratch / token).string() : token;
        text += "\r\n";
    }
    writeText(scratch / tool.jobFile, text);
}

}  // namespace tarnova::reliability
