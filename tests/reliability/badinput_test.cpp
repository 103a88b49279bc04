// Every tool against every kind of bad input that applies to it. Whatever the
// fault, a tool keeps one promise: a non-zero exit status, a message, no end
// value in the flag file, no NaN or infinity in any file it wrote, and no input
// file changed. Inputs that are legal but awkward (an incomplete last pattern, a
// constant column) may be accepted, but never with a non-finite result.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cluster/partner.h"
#include "tests/support/scratch.h"

namespace tarnova {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;
using testing::programPath;
using testing::readText;
using testing::writeText;

// A tool's good job: its tokens, with the names of files in the scratch
// directory standing for themselves (they are made absolute when written).
struct ToolCase {
    std::string program;
    std::vector<std::string> job;
    std::vector<std::string> endValues;  // values that mean "finished"
    std::string jobFile = "temp.txt";
    int dataSlot = 0;                    // the pattern file's token, -1 when none
    std::vector<int> sizeSlots;          // tokens where 0, -3 and 10^9 are sizes out of range
    int weightsSlot = -1;                // the weights or matrix file's token
    std::string output = "result.txt";   // a file the tool must be able to write
    std::string flagBefore;              // what the front end writes before the start
    // Variants that are legal input for this tool (counting an empty file gives 0).
    std::vector<std::string> accepts = {};
    // Takes turns with the front end once its data is read: only inputs it must
    // refuse are tried here (its exchange has tests of its own).
    bool takesTurns = false;
};

// Files every case starts from (regression data: 4 inputs, 3 outputs).
const std::vector<std::string> kInputs = {
    "data.tra", "test.tes", "clusters.tra", "series.txt", "mlp.wts", "pln.wts",
    "poly.wts", "klt.txt", "xklt.txt", "singular.txt", "centers.wts",
};

std::vector<ToolCase> toolCases() {
    return {
        {"mlptrain", {"data.tra", "4", "3", "3", "2"}, {"-1"}, "temp.txt", 0, {1, 2}},
        {"netscore", {"test.tes", "mlp.wts"}, {"-1"}, "temp.txt", 0, {}, 1},
        {"netapply", {"test.tes", "mlp.wts", "1"}, {"-1"}, "temp.txt", 0, {}, 1},
        {"netshrink", {"data.tra", "mlp.wts", "2"}, {"-1"}, "temp.txt", 0, {}, 1},
        {"pwlfit", {"data.tra", "4", "3", "4", "2"}, {"-1"}, "temp.txt", 0, {1, 2, 3}},
        {"netwidth", {"data.tra", "4", "3", "4", "2"}, {"-1"}, "temp.txt", 0, {1, 2, 3}},
        {"inputrank", {"data.tra", "4", "3", "4"}, {"-1"}, "temp.txt", 0, {1, 2, 3},
         -1, "resultinputrank.txt"},
        {"pwlscore", {"test.tes", "pln.wts"}, {"-1"}, "temp.txt", 0, {}, 1},
        {"pwlapply", {"test.tes", "pln.wts", "1"}, {"-1"}, "temp.txt", 0, {}, 1},
        {"polynet", {"data.tra", "4", "3", "2"}, {"-3"}, "temp.txt", 0, {1, 2, 3}},
        {"polyscore", {"test.tes", "poly.wts"}, {"-1"}, "temp.txt", 0, {}, 1},
        {"polyapply", {"test.tes", "poly.wts", "1"}, {"-1"}, "temp.txt", 0, {}, 1},
        // The self-test data and its switch are optional: a shorter job is still whole.
        {"netexport", {"mlp.wts", "c", "exported.c", "test.tes", "1"}, {"-1"}, "temp.txt", 3, {}, 0,
         "exported.c", "", {"short job file"}},
        {"eigvalues", {"data.tra", "7", "1", "4"}, {"-2"}, "temp.txt", 0, {1, 3},
         -1, "singular.txt"},
        {"eigxform", {"data.tra", "7", "1", "4", "2"}, {"-1"}, "temp.txt", 0, {1, 3, 4},
         -1, "kltmatrix.txt"},
        {"eigproject", {"data.tra", "7", "1", "4", "2"}, {"-1"}, "temp.txt", 0, {1, 3, 4},
         -1, "resultxklt.txt"},
        {"eigrestore", {"xklt.txt", "klt.txt"}, {"-1"}, "temp.txt", -1, {}, 1,
         "resultxback.txt"},
        {"Energy", {"singular.txt", "2"}, {"-1"}, "temp1.txt", -1},
        {"nearcenter", {"centers.wts"}, {"-1"}, "temp.txt", -1, {}, 0, "resultclass.txt"},
        {"colbins", {"series.txt", "1", "1", "1", "2000", "10"}, {"0"}, "temp.txt", 0,
         {1, 5}, -1, "histogram.txt", "1"},
        // The data utilities read their job by line, so a path with a blank works;
        // counting reports any width and any file, empty or not.
        {"count", {"data.tra", "4", "3"}, {"-1"}, "temp.txt", 0, {1}, -1, "result.txt", "",
         {"empty pattern file", "path with white space", "size field 0", "size field 1000000000"}},
        {"colstats", {"data.tra", "4", "3"}, {"-1"}, "temp.txt", 0, {1}, -1, "result.txt", "",
         {"path with white space", "size field 0"}},
        {"mapgroup", {"clusters.tra", "2", "2", "5", "3"}, {"-1"}, "temp.txt", 0, {1, 2, 3},
         -1, "resultfordisplay3.txt", "1", {}, true},
        {"centroids", {"clusters.tra", "2", "2", "5", "3"}, {"-1"}, "temp.txt", 0,
         {1, 2, 3}, -1, "centroids.tmp", "1", {}, true},
    };
}

struct Variant {
    std::string name;
    bool mustFail = true;
    std::function<void(ToolCase&, const fs::path& scratch)> apply;
};

// Outcome of one run, checked against the promise.
struct Outcome {
    int status = -1;
    bool timedOut = false;
    std::string messages;
};

class BadInputMatrix : public testing::ScratchTest {
protected:
    static void SetUpTestSuite() {
        suite_ = fs::temp_directory_path() / ("tarnova-badinput-" + std::to_string(::getpid()));
        fs::remove_all(suite_);
        fs::create_directories(suite_);
        makeInputs(suite_);
    }
    static void TearDownTestSuite() { fs::remove_all(suite_); }

    // Real inputs for every tool, made by the training tools themselves.
    static void makeInputs(const fs::path& dir) {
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

    static std::string firstLines(const std::string& text, int lines) {
        size_t end = 0;
        for (int i = 0; i < lines && end != std::string::npos; ++i) end = text.find('\n', end + 1);
        return text.substr(0, end == std::string::npos ? text.size() : end + 1);
    }

    void copyInputs() {
        for (const auto& name : kInputs) fs::copy_file(suite_ / name, scratch(name));
    }

    std::map<std::string, std::string> snapshot(const std::vector<std::string>& names) const {
        std::map<std::string, std::string> files;
        for (const auto& name : names) files[name] = readText(scratch(name));
        return files;
    }

    void writeJob(const ToolCase& tool) {
        std::string text;
        for (const auto& token : tool.job) {
            bool isFile = fs::exists(scratch(token)) || token.find('.') != std::string::npos;
            bool isNumber = !token.empty() && (std::isdigit(static_cast<unsigned char>(token[0])) ||
                                               token[0] == '-');
            text += (isFile && !isNumber && token.front() != '/') ? scratch(token).string() : token;
            text += "\r\n";
        }
        writeText(scratch(tool.jobFile), text);
    }

    Outcome run(const ToolCase& tool, const fs::path& workingDirectory) {
        fs::path out = root_ / "stdout.txt", err = root_ / "stderr.txt";
        std::string command = "cd '" + workingDirectory.string() + "' && timeout 60 '" +
                              programPath(tool.program).string() + "' > '" + out.string() +
                              "' 2> '" + err.string() + "' < /dev/null";
        int raw = std::system(command.c_str());
        Outcome outcome;
        outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        outcome.timedOut = outcome.status == 124;
        outcome.messages = readText(out) + readText(err);
        return outcome;
    }

    // No "nan" or "inf" token in any text the tool left in the scratch directory.
    void expectFiniteFiles() const {
        static const std::regex nonFinite(R"((^|[\s,;:=])[-+]?(nan|inf)(inity)?\b)",
                                          std::regex::icase);
        for (const auto& entry : fs::recursive_directory_iterator(scratch_)) {
            if (!entry.is_regular_file() || fs::file_size(entry.path()) > (4u << 20)) continue;
            std::string text = readText(entry.path());
            if (text.find('\0') != std::string::npos) continue;  // binary scratch copies
            EXPECT_FALSE(std::regex_search(text, nonFinite)) << entry.path();
        }
    }

    static fs::path suite_;
};

fs::path BadInputMatrix::suite_;

std::vector<Variant> variants() {
    std::vector<Variant> list = {
        {"missing job file", true, nullptr},
        {"short job file", true, [](ToolCase& tool, const fs::path&) { tool.job.pop_back(); }},
        {"non-number where a number belongs", true,
         [](ToolCase& tool, const fs::path&) {
             for (auto& token : tool.job)
                 if (!token.empty() && std::isdigit(static_cast<unsigned char>(token[0]))) {
                     token = "abc";
                     return;
                 }
             tool.job.clear();  // no number in this job: an empty job instead
         }},
        {"missing pattern file", true,
         [](ToolCase& tool, const fs::path&) {
             if (tool.dataSlot >= 0) tool.job[tool.dataSlot] = "absent.tra";
             else tool.job[0] = "absent.txt";
         }},
        {"empty pattern file", true,
         [](ToolCase& tool, const fs::path& scratch) {
             writeText(scratch / "empty.tra", "");
             tool.job[tool.dataSlot >= 0 ? tool.dataSlot : 0] = "empty.tra";
         }},
        {"path with white space", true,
         [](ToolCase& tool, const fs::path& scratch) {
             int slot = tool.dataSlot >= 0 ? tool.dataSlot : 0;
             fs::copy_file(scratch / tool.job[slot], scratch / "my data.tra");
             tool.job[slot] = (scratch / "my data.tra").string();
         }},
        {"output that cannot be written", true,
         [](ToolCase& tool, const fs::path& scratch) {
             fs::remove(scratch / tool.output);
             fs::create_directories(scratch / tool.output / "occupied");
         }},
        {"weights file shorter than its header", true,
         [](ToolCase& tool, const fs::path& scratch) {
             if (tool.weightsSlot < 0) return;
             std::string text = readText(scratch / tool.job[tool.weightsSlot]);
             writeText(scratch / "short.wts", text.substr(0, text.size() * 2 / 3));
             tool.job[tool.weightsSlot] = "short.wts";
         }},
        {"weights file of another kind", true,
         [](ToolCase& tool, const fs::path&) {
             if (tool.weightsSlot < 0) return;
             std::string& token = tool.job[tool.weightsSlot];
             token = token == "klt.txt" || token == "singular.txt" ? "mlp.wts" : "klt.txt";
         }},
        {"incomplete last pattern", false,
         [](ToolCase& tool, const fs::path& scratch) {
             if (tool.dataSlot < 0) return;
             std::string name = tool.job[tool.dataSlot];
             writeText(scratch / name, readText(scratch / name) + "0.5 0.25\n");
         }},
        {"constant input column", false,
         [](ToolCase& tool, const fs::path& scratch) {
             if (tool.dataSlot < 0) return;
             std::string name = tool.job[tool.dataSlot];
             std::string text = readText(scratch / name), out;
             std::istringstream lines(text);
             for (std::string line; std::getline(lines, line);) {
                 size_t cut = line.find(' ');
                 out += "0.1" + (cut == std::string::npos ? std::string() : line.substr(cut)) + "\n";
             }
             writeText(scratch / name, out);
         }},
    };
    for (const char* size : {"0", "-3", "1000000000"}) {
        list.push_back({std::string("size field ") + size, true,
                        [size](ToolCase& tool, const fs::path&) {
                            if (tool.sizeSlots.empty()) return;
                            tool.job[tool.sizeSlots.front()] = size;
                        }});
        list.push_back({std::string("last size field ") + size, true,
                        [size](ToolCase& tool, const fs::path&) {
                            if (tool.sizeSlots.size() < 2) return;
                            tool.job[tool.sizeSlots.back()] = size;
                        }});
    }
    return list;
}

bool variantApplies(const Variant& variant, const ToolCase& tool) {
    if (variant.name.find("weights") != std::string::npos) return tool.weightsSlot >= 0;
    if (variant.name.find("last size") != std::string::npos) return tool.sizeSlots.size() >= 2;
    if (variant.name.find("size") != std::string::npos) return !tool.sizeSlots.empty();
    if (variant.name.find("pattern") != std::string::npos ||
        variant.name.find("constant") != std::string::npos)
        return tool.dataSlot >= 0 || variant.name.find("missing") != std::string::npos ||
               variant.name.find("empty") != std::string::npos;
    return true;
}

TEST_F(BadInputMatrix, EveryToolKeepsItsPromiseOnBadInput) {
    int tried = 0;
    for (const ToolCase& good : toolCases()) {
        for (const Variant& variant : variants()) {
            if (!variantApplies(variant, good)) continue;
            if (good.takesTurns && !variant.mustFail) continue;
            SCOPED_TRACE(good.program + ": " + variant.name);
            for (const auto& entry : fs::directory_iterator(scratch_)) fs::remove_all(entry.path());
            copyInputs();
            ToolCase tool = good;
            if (variant.apply) variant.apply(tool, scratch_);
            if (variant.apply || !variant.mustFail) writeJob(tool);
            std::vector<std::string> inputs;
            for (const auto& entry : fs::directory_iterator(scratch_))
                if (entry.is_regular_file()) inputs.push_back(entry.path().filename().string());
            inputs.erase(std::remove(inputs.begin(), inputs.end(), tool.jobFile), inputs.end());
            auto before = snapshot(inputs);
            const std::string sentinel = tool.flagBefore.empty() ? "12345" : tool.flagBefore;
            writeText(scratch("flag.txt"), sentinel);

            Outcome outcome = run(tool, scratch_);
            ++tried;
            ASSERT_FALSE(outcome.timedOut) << "the tool did not end";
            std::string flag = readText(scratch("flag.txt"));
            while (!flag.empty() && std::isspace(static_cast<unsigned char>(flag.back()))) flag.pop_back();
            bool ended = std::find(tool.endValues.begin(), tool.endValues.end(), flag) !=
                         tool.endValues.end();
            bool accepted = std::find(tool.accepts.begin(), tool.accepts.end(), variant.name) !=
                            tool.accepts.end();
            if (variant.mustFail && !accepted) {
                EXPECT_GT(outcome.status, 0) << outcome.messages;
                EXPECT_FALSE(outcome.messages.empty());
                EXPECT_FALSE(ended) << "end value " << flag << " after a failure";
            } else {
                EXPECT_EQ(outcome.status == 0, ended) << outcome.messages;
                EXPECT_TRUE(outcome.status == 0 || !outcome.messages.empty());
            }
            expectFiniteFiles();
            for (const auto& [name, text] : before) {
                if (name == "flag.txt" || name == tool.output) continue;
                EXPECT_EQ(readText(scratch(name)), text) << name << " was changed";
            }
        }
    }
    RecordProperty("runs", tried);
}

// The data utilities that the matrix leaves out: their jobs are read by line.
std::vector<ToolCase> utilityCases() {
    return {
        {"dropfields", {"data.tra", "out.tra", "7", "2", "4, 2"}, {"-1"}},
        {"combine", {"data.tra", "7", "2", "3 1", "test.tes", "7", "1", "2", "both.tra"}, {"-1"},
         "temp.txt", 0, {}, -1, "temp.txt"},
        {"split", {"data.tra", "7", "train.tra", "test.tes", "0.7"}, {"-1"}, "temp.txt", 0, {},
         -1, "temp.txt"},
        {"seriesfmt", {"series.txt", "windows.tra", "2", "1"}, {"-1"}, "temp.txt", 0, {}, -1,
         "temp.txt"},
        {"importdata", {"data.tra", "imported.tra", "all"}, {"-1"}},
    };
}

// A data folder named "my data": every file the job names travels quoted, and
// every tool reads it, runs to its end value and writes its output.
TEST_F(BadInputMatrix, EveryToolReadsQuotedPathsInAFolderWithABlank) {
    std::vector<ToolCase> tools = toolCases();
    for (const ToolCase& utility : utilityCases()) tools.push_back(utility);
    const fs::path data = scratch_ / "my data";
    for (const ToolCase& tool : tools) {
        SCOPED_TRACE(tool.program);
        for (const auto& entry : fs::directory_iterator(scratch_)) fs::remove_all(entry.path());
        fs::create_directories(data);
        for (const auto& name : kInputs) fs::copy_file(suite_ / name, data / name);
        // The center file names its pattern file on its first line, blank and all.
        std::string centers = readText(data / "centers.wts");
        writeText(data / "centers.wts",
                  (data / "clusters.tra").string() + centers.substr(centers.find('\n')));
        std::string job;
        for (const auto& token : tool.job) {
            bool isFile = token.find('.') != std::string::npos &&
                          !std::isdigit(static_cast<unsigned char>(token[0]));
            job += (isFile ? "\"" + (data / token).string() + "\"" : token) + "\r\n";
        }
        writeText(scratch(tool.jobFile), job);

        ProgramRun run;
        if (tool.takesTurns) {
            bool kmeans = tool.program == "centroids";
            testing::FrontEndPartner partner(
                scratch_, kmeans ? "resultkmse.txt" : "resultfordisplay1.txt",
                kmeans ? "resultkmean1.txt" : "resultfordisplay2.txt");
            testing::Exchange exchange = partner.run(tool.program);
            EXPECT_TRUE(exchange.finished);
            run = exchange.run;
        } else {
            writeText(scratch("flag.txt"), tool.flagBefore.empty() ? "12345" : tool.flagBefore);
            run = testing::runProgram(tool.program, scratch_);
        }
        EXPECT_EQ(run.status, 0) << run.output << run.errors;
        std::string flag = readText(scratch("flag.txt"));
        while (!flag.empty() && std::isspace(static_cast<unsigned char>(flag.back()))) flag.pop_back();
        EXPECT_NE(std::find(tool.endValues.begin(), tool.endValues.end(), flag),
                  tool.endValues.end())
            << "flag " << flag;
        bool outputInData = std::find(tool.job.begin(), tool.job.end(), tool.output) != tool.job.end();
        EXPECT_TRUE(fs::exists(outputInData ? data / tool.output : scratch(tool.output)))
            << tool.output;
    }
}

// Without its scratch directory no tool starts, and each says where it looked.
TEST_F(BadInputMatrix, EveryToolRefusesAMissingScratchDirectory) {
    fs::path missing = root_ / "no-such-scratch";
    ::setenv("TARNOVA_SCRATCH", missing.c_str(), 1);
    for (const ToolCase& tool : toolCases()) {
        SCOPED_TRACE(tool.program);
        Outcome outcome = run(tool, root_);
        EXPECT_GT(outcome.status, 0);
        EXPECT_NE(outcome.messages.find("no-such-scratch"), std::string::npos) << outcome.messages;
        EXPECT_FALSE(fs::exists(missing));
    }
}

}  // namespace
}  // namespace tarnova
