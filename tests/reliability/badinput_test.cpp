// Every tool against every kind of bad input that applies to it. Whatever the
// fault, a tool keeps one promise: a non-zero exit status, a message, no end
// value in the flag file, no NaN or infinity in any file it wrote, and no input
// file changed. Inputs that are legal but awkward (an incomplete last pattern, a
// constant column) may be accepted, but never with a non-finite result.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/cluster/partner.h"
#include "tests/reliability/toolcases.h"
#include "tests/support/scratch.h"

namespace tarnova {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;
using namespace reliability;
using testing::programPath;
using testing::readText;
using testing::writeText;

// One kind of bad input. Its name also decides, by substring, which tools it applies to in
// variantApplies, so renaming a variant can change which tools run it. A null apply means no job
// file is written at all.
struct Variant {
    std::string name;
    // False for inputs that are legal but awkward: the tool may then succeed, but its exit status
    // and its end value must agree.
    bool mustFail = true;
    std::function<void(ToolCase&, const fs::path& scratch)> apply;
};

// Outcome of one run, checked against the promise.
struct Outcome {
    // Stays -1 when the shell did not exit normally, for example when it was killed by a signal;
    // EXPECT_GT(status, 0) then fails.
    int status = -1;
    bool timedOut = false;
    std::string messages;
};

class BadInputMatrix : public testing::ScratchTest {
  protected:
    static void SetUpTestSuite() {
        // The process id in the name keeps two test processes from sharing one folder, and the
        // folder is emptied first in case an earlier run left it behind.
        suite_ = fs::temp_directory_path() / ("tarnova-badinput-" + std::to_string(::getpid()));
        fs::remove_all(suite_);
        fs::create_directories(suite_);
        makeInputs(suite_);
    }
    static void TearDownTestSuite() { fs::remove_all(suite_); }

    void copyInputs() {
        // fs::copy_file throws when the target already exists, so the scratch directory must be
        // emptied before each call.
        for (const auto& name : kInputs) fs::copy_file(suite_ / name, scratch(name));
    }

    std::map<std::string, std::string> snapshot(const std::vector<std::string>& names) const {
        std::map<std::string, std::string> files;
        for (const auto& name : names) files[name] = readText(scratch(name));
        return files;
    }

    void writeJob(const ToolCase& tool) { reliability::writeJob(tool, scratch_); }

    // Standard input comes from /dev/null, so a tool that reads the terminal gets end-of-file
    // instead of blocking. The output files live under root_, not the scratch directory, so they
    // are neither scanned for non-finite values nor snapshotted as inputs.
    Outcome run(const ToolCase& tool, const fs::path& workingDirectory) {
        fs::path out = root_ / "stdout.txt", err = root_ / "stderr.txt";
        std::string command = "cd '" + workingDirectory.string() + "' && timeout 60 '" +
                              programPath(tool.program).string() + "' > '" + out.string() +
                              "' 2> '" + err.string() + "' < /dev/null";
        int raw = std::system(command.c_str());
        Outcome outcome;
        outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        // timeout exits with 124 when it had to kill the tool, so a tool that itself exits with
        // 124 is also counted as timed out.
        outcome.timedOut = outcome.status == 124;
        outcome.messages = readText(out) + readText(err);
        return outcome;
    }

    // No "nan" or "inf" token in any text the tool left in the scratch directory.
    void expectFiniteFiles() const {
        // A token counts only at the start of the text or after white space or one of , ; : =, and
        // it must end at a word boundary. So "x=nan", "-inf" and "Infinity" match, but
        // "information" and "banana" do not.
        static const std::regex nonFinite(R"((^|[\s,;:=])[-+]?(nan|inf)(inity)?\b)",
                                          std::regex::icase);
        for (const auto& entry : fs::recursive_directory_iterator(scratch_)) {
            // Files over 4 << 20 bytes (4 MiB) are skipped, which bounds the time spent in the
            // regex.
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
             // Only a token that starts with a digit is replaced, so "-3" or ".5" are left alone;
             // the first such token becomes "abc".
             for (auto& token : tool.job)
                 if (!token.empty() && std::isdigit(static_cast<unsigned char>(token[0]))) {
                     token = "abc";
                     return;
                 }
             tool.job.clear();  // no number in this job: an empty job instead
         }},
        {"missing pattern file", true,
         [](ToolCase& tool, const fs::path&) {
             // A negative dataSlot means the job has no pattern-file slot, so the first token is
             // replaced instead.
             if (tool.dataSlot >= 0)
                 tool.job[tool.dataSlot] = "absent.tra";
             else
                 tool.job[0] = "absent.txt";
         }},
        {"empty pattern file", true,
         [](ToolCase& tool, const fs::path& scratch) {
             writeText(scratch / "empty.tra", "");
             tool.job[tool.dataSlot >= 0 ? tool.dataSlot : 0] = "empty.tra";
         }},
        {"path with white space", true,
         [](ToolCase& tool, const fs::path& scratch) {
             int slot = tool.dataSlot >= 0 ? tool.dataSlot : 0;
             // The file is copied under a name with a blank and given as an absolute path. As a
             // mustFail variant, success is allowed only when the tool lists this name in its
             // accepts.
             fs::copy_file(scratch / tool.job[slot], scratch / "my data.tra");
             tool.job[slot] = (scratch / "my data.tra").string();
         }},
        {"output that cannot be written", true,
         [](ToolCase& tool, const fs::path& scratch) {
             // A non-empty directory stands where the output file goes, so opening it for writing
             // and removing it both fail.
             fs::remove(scratch / tool.output);
             fs::create_directories(scratch / tool.output / "occupied");
         }},
        {"weights file shorter than its header", true,
         [](ToolCase& tool, const fs::path& scratch) {
             if (tool.weightsSlot < 0) return;
             std::string text = readText(scratch / tool.job[tool.weightsSlot]);
             // Keeps the first two thirds of the bytes: a 300-byte file becomes 200 bytes.
             writeText(scratch / "short.wts", text.substr(0, text.size() * 2 / 3));
             tool.job[tool.weightsSlot] = "short.wts";
         }},
        {"weights file of another kind", true,
         [](ToolCase& tool, const fs::path&) {
             if (tool.weightsSlot < 0) return;
             std::string& token = tool.job[tool.weightsSlot];
             // "klt.txt" and "singular.txt" are swapped for "mlp.wts", and any other weights file
             // for "klt.txt".
             token = token == "klt.txt" || token == "singular.txt" ? "mlp.wts" : "klt.txt";
         }},
        {"incomplete last pattern", false,
         [](ToolCase& tool, const fs::path& scratch) {
             if (tool.dataSlot < 0) return;
             std::string name = tool.job[tool.dataSlot];
             // Appends one more line with only two values after the last complete pattern.
             writeText(scratch / name, readText(scratch / name) + "0.5 0.25\n");
         }},
        {"constant input column", false,
         [](ToolCase& tool, const fs::path& scratch) {
             if (tool.dataSlot < 0) return;
             std::string name = tool.job[tool.dataSlot];
             std::string text = readText(scratch / name), out;
             std::istringstream lines(text);
             // Replaces everything before the first blank on each line with 0.1 and keeps the
             // rest, so the first column becomes constant. A line without a blank becomes just
             // "0.1", and every line ends with a newline.
             for (std::string line; std::getline(lines, line);) {
                 size_t cut = line.find(' ');
                 out +=
                     "0.1" + (cut == std::string::npos ? std::string() : line.substr(cut)) + "\n";
             }
             writeText(scratch / name, out);
         }},
    };
    // Adds six variants: each of the three sizes goes into the first size slot, and also into the
    // last one for tools with at least two size slots.
    for (const char* size : {"0", "-3", "1000000000"}) {
        list.push_back(
            {std::string("size field ") + size, true, [size](ToolCase& tool, const fs::path&) {
                 if (tool.sizeSlots.empty()) return;
                 tool.job[tool.sizeSlots.front()] = size;
             }});
        list.push_back(
            {std::string("last size field ") + size, true, [size](ToolCase& tool, const fs::path&) {
                 if (tool.sizeSlots.size() < 2) return;
                 tool.job[tool.sizeSlots.back()] = size;
             }});
    }
    return list;
}

// The order of the checks matters. "last size field" also contains "size", so it must be tested
// before the plain "size" check. The missing and empty pattern variants apply to every tool,
// because they fall back to the first job token. Names matching no check, such as "missing job
// file", apply everywhere.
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
            // run never answers the turn-taking, so a turn-taking tool that went on past its first
            // iteration would only end at the timeout.
            if (good.takesTurns && !variant.mustFail) continue;
            SCOPED_TRACE(good.program + ": " + variant.name);
            // Empties the scratch directory so copyInputs cannot throw and no file from the
            // previous variant is left.
            for (const auto& entry : fs::directory_iterator(scratch_)) fs::remove_all(entry.path());
            copyInputs();
            ToolCase tool = good;
            if (variant.apply) variant.apply(tool, scratch_);
            // Only "missing job file" has a null apply and must fail, so it alone runs without a
            // job file.
            if (variant.apply || !variant.mustFail) writeJob(tool);
            std::vector<std::string> inputs;
            for (const auto& entry : fs::directory_iterator(scratch_))
                if (entry.is_regular_file()) inputs.push_back(entry.path().filename().string());
            // The job file is left out of the comparison because a tool may write over it.
            inputs.erase(std::remove(inputs.begin(), inputs.end(), tool.jobFile), inputs.end());
            auto before = snapshot(inputs);
            const std::string sentinel = tool.flagBefore.empty() ? "12345" : tool.flagBefore;
            writeText(scratch("flag.txt"), sentinel);

            Outcome outcome = run(tool, scratch_);
            ++tried;
            // An ASSERT ends the whole test, so the tools and variants after a timeout are not
            // tried.
            ASSERT_FALSE(outcome.timedOut) << "the tool did not end";
            std::string flag = readText(scratch("flag.txt"));
            // Trims trailing white space so that "-1\n" compares equal to an end value of "-1".
            while (!flag.empty() && std::isspace(static_cast<unsigned char>(flag.back())))
                flag.pop_back();
            bool ended = std::find(tool.endValues.begin(), tool.endValues.end(), flag) !=
                         tool.endValues.end();
            bool accepted = std::find(tool.accepts.begin(), tool.accepts.end(), variant.name) !=
                            tool.accepts.end();
            // A tool may list a mustFail variant in accepts. It is then held to the looser rule
            // below: status 0 exactly when the end value is present, and a message on any failure.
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
                // The flag file and the tool's own output may change legitimately.
                if (name == "flag.txt" || name == tool.output) continue;
                EXPECT_EQ(readText(scratch(name)), text) << name << " was changed";
            }
        }
    }
    RecordProperty("runs", tried);
}

// The data utilities that the matrix leaves out: their jobs are read by line.
std::vector<ToolCase> utilityCases() {
    // Positional aggregate initialization, so each value's meaning follows ToolCase's member
    // order.
    return {
        {"dropfields", {"data.tra", "out.tra", "7", "2", "4, 2"}, {"-1"}},
        {"combine",
         {"data.tra", "7", "2", "3 1", "test.tes", "7", "1", "2", "both.tra"},
         {"-1"},
         "temp.txt",
         0,
         {},
         -1,
         "temp.txt"},
        {"split",
         {"data.tra", "7", "train.tra", "test.tes", "0.7"},
         {"-1"},
         "temp.txt",
         0,
         {},
         -1,
         "temp.txt"},
        {"seriesfmt",
         {"series.txt", "windows.tra", "2", "1"},
         {"-1"},
         "temp.txt",
         0,
         {},
         -1,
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
        // Swaps the first line of centers.wts for the absolute path of clusters.tra inside "my
        // data" and keeps everything from the first newline on.
        writeText(data / "centers.wts",
                  (data / "clusters.tra").string() + centers.substr(centers.find('\n')));
        std::string job;
        for (const auto& token : tool.job) {
            // A token with a dot that does not start with a digit is treated as a file name:
            // "data.tra" is quoted, "0.7" and "4, 2" are not. Each line ends in CRLF.
            bool isFile = token.find('.') != std::string::npos &&
                          !std::isdigit(static_cast<unsigned char>(token[0]));
            job += (isFile ? "\"" + (data / token).string() + "\"" : token) + "\r\n";
        }
        writeText(scratch(tool.jobFile), job);

        ProgramRun run;
        if (tool.takesTurns) {
            // The partner gets two result file names, which differ for "centroids" from those of
            // the other turn-taking tools.
            bool kmeans = tool.program == "centroids";
            testing::FrontEndPartner partner(scratch_,
                                             kmeans ? "resultkmse.txt" : "resultfordisplay1.txt",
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
        while (!flag.empty() && std::isspace(static_cast<unsigned char>(flag.back())))
            flag.pop_back();
        EXPECT_NE(std::find(tool.endValues.begin(), tool.endValues.end(), flag),
                  tool.endValues.end())
            << "flag " << flag;
        // The output is looked for in the data folder when the job names it, and otherwise in the
        // scratch directory.
        bool outputInData =
            std::find(tool.job.begin(), tool.job.end(), tool.output) != tool.job.end();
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
