// Faults around a tool that writes results: its scratch directory becomes
// read-only in the middle of the run, a file-size limit is reached while it
// writes, or it is killed with SIGKILL. Whatever the moment, a tool keeps one
// promise: it either ends with its end value and the files of a clean run, or it
// fails (a non-zero status, a message, no end value); every input is unchanged;
// and the next run of the same job, in the folder the fault left behind, ends
// well with exactly the bytes of a clean run.
//
// The moments are reproducible: the read-only folder and one kind of kill come
// at the Nth opening of a file for writing, for every N the clean run has (see
// fault_injector.cpp); the other kills come after a delay drawn from a seeded
// generator.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/reliability/toolcases.h"
#include "tests/support/permissions.h"
#include "tests/support/scratch.h"

namespace tarnova {
namespace {

namespace fs = std::filesystem;
using namespace reliability;
using Files = std::map<std::string, std::string>;

// Lists that a tool appends to and never truncates (the front end removes them
// when it wants a fresh one): a run leaves its lines at the end.
const std::set<std::string> kAppendedLists = {"wtfordisp.txt"};

bool sameResult(const std::string& name, const std::string& got, const std::string& clean) {
    if (kAppendedLists.count(name))
        return got.size() >= clean.size() &&
               got.compare(got.size() - clean.size(), clean.size(), clean) == 0;
    return got == clean;
}

// The names of the files that differ between two sets, with their sizes: empty
// when both hold the same files with the same bytes. With `extraAllowed`, files
// missing from `clean` are not counted.
std::string differences(const Files& got, const Files& clean, bool extraAllowed = false) {
    std::string text;
    auto size = [](const Files& files, const std::string& name) {
        auto found = files.find(name);
        return found == files.end() ? std::string("missing")
                                    : std::to_string(found->second.size()) + " bytes";
    };
    std::set<std::string> names;
    for (const auto& [name, bytes] : got) names.insert(name);
    for (const auto& [name, bytes] : clean) names.insert(name);
    for (const auto& name : names) {
        auto a = got.find(name), b = clean.find(name);
        if (b == clean.end() && extraAllowed) continue;
        if (a == got.end() || b == clean.end() || !sameResult(name, a->second, b->second))
            text += name + " (" + size(got, name) + ", clean run: " + size(clean, name) + ") ";
    }
    return text;
}

// Outputs named in the job (the data utilities write wherever the user says,
// the working directory included): an earlier file of that name must survive
// every failed run whole.
const std::map<std::string, std::vector<std::string>> kNamedOutputs = {
    {"dropfields", {"out.tra"}},    {"combine", {"both.tra"}},     {"split", {"t.tra", "v.tes"}},
    {"seriesfmt", {"windows.tra"}}, {"netexport", {"exported.c"}},
};

std::vector<std::string> namedOutputs(const std::string& program) {
    auto found = kNamedOutputs.find(program);
    return found == kNamedOutputs.end() ? std::vector<std::string>{} : found->second;
}

std::string earlierResult(const std::string& name) { return "the earlier " + name + "\n"; }

struct Fault {
    std::string injected;  // TARNOVA_FAULT for the preloaded injector, or empty
    rlim_t fileSizeLimit = RLIM_INFINITY;
    std::chrono::microseconds killAfter{-1};  // SIGKILL after this long, when not negative
    std::string describe() const {
        if (!injected.empty()) return injected;
        if (fileSizeLimit != RLIM_INFINITY)
            return "file-size limit " + std::to_string(fileSizeLimit);
        if (killAfter.count() >= 0)
            return "SIGKILL after " + std::to_string(killAfter.count()) + " us";
        return "no fault";
    }
};

struct Outcome {
    int status = -1;  // -1: killed
    std::string flag;
    std::string messages;
    std::chrono::microseconds duration{0};
};

class FaultInjection : public testing::ScratchTest, public ::testing::WithParamInterface<ToolCase> {
  protected:
    static void SetUpTestSuite() {
        inputs_ = fs::temp_directory_path() / ("tarnova-faults-" + std::to_string(::getpid()));
        fs::remove_all(inputs_);
        fs::create_directories(inputs_);
        makeInputs(inputs_);
    }
    static void TearDownTestSuite() {
        fs::remove_all(inputs_);
        std::printf("%d faulted runs, each followed by the next run of its job\n", faultedRuns_);
    }

    void TearDown() override {
        fs::permissions(scratch_, fs::perms::owner_all);
        ScratchTest::TearDown();
    }

    // A fresh scratch directory holding the inputs, the job and the flag value the
    // front end writes before the start.
    void prepare() {
        fs::permissions(scratch_, fs::perms::owner_all);
        for (const auto& entry : fs::directory_iterator(scratch_)) fs::remove_all(entry.path());
        for (const auto& name : kInputs) fs::copy_file(inputs_ / name, scratch(name));
        writeJob(GetParam(), scratch_);
        for (const auto& name : namedOutputs(GetParam().program))
            writeText(scratch(name), earlierResult(name));
        writeStartFlag();
    }

    // What the front end leaves in the flag file before a start.
    void writeStartFlag() {
        writeText(scratch("flag.txt"),
                  GetParam().flagBefore.empty() ? "12345" : GetParam().flagBefore);
    }

    // Every file but the inputs and the job: what a run leaves behind.
    Files results() const {
        Files files;
        for (const auto& entry : fs::directory_iterator(scratch_)) {
            std::string name = entry.path().filename().string();
            bool input = isInput(name);
            if (!input && name != GetParam().jobFile && name != "flag.txt")
                files[name] = entry.is_regular_file() ? readText(entry.path()) : "<not a file>";
        }
        return files;
    }

    // An input of the shared set that this tool does not write itself.
    bool isInput(const std::string& name) const {
        return name != GetParam().output &&
               std::find(kInputs.begin(), kInputs.end(), name) != kInputs.end();
    }

    Files inputs() const {
        Files files;
        for (const auto& name : kInputs)
            if (isInput(name)) files[name] = readText(scratch(name));
        return files;
    }

    Outcome run(const Fault& fault = {}) {
        const ToolCase& tool = GetParam();
        const fs::path out = root_ / "messages.txt";
        const std::string program = testing::programPath(tool.program).string();
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = ::fork();
        if (child == 0) {
            if (::chdir(scratch_.c_str()) != 0) ::_exit(127);
            int messages = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(messages, 1);
            ::dup2(messages, 2);
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{fault.fileSizeLimit, RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            testing::enforcePermissionBitsForPrograms();
            ::setenv("TARNOVA_FAULT_COUNT", (root_ / "opens.txt").c_str(), 1);
            // A sanitizer build wants its runtime first; the injector only wraps opens.
            const char* asan = std::getenv("ASAN_OPTIONS");
            const std::string options = asan ? std::string(asan) + ":" : std::string();
            ::setenv("ASAN_OPTIONS", (options + "verify_asan_link_order=0").c_str(), 1);
            if (!fault.injected.empty()) {
                ::setenv("TARNOVA_FAULT", fault.injected.c_str(), 1);
                ::setenv("LD_PRELOAD", TARNOVA_FAULT_INJECTOR, 1);
            } else if (fault.fileSizeLimit == RLIM_INFINITY && fault.killAfter.count() < 0) {
                ::setenv("LD_PRELOAD", TARNOVA_FAULT_INJECTOR, 1);  // only counting
            }
            char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
            ::execv(program.c_str(), argv);
            ::_exit(127);
        }
        int status = 0;
        bool killed = false;
        for (;;) {
            const pid_t done = ::waitpid(child, &status, WNOHANG);
            if (done == child) break;
            const auto elapsed = std::chrono::steady_clock::now() - start;
            if (fault.killAfter.count() >= 0 && !killed && elapsed >= fault.killAfter) {
                ::kill(child, SIGKILL);
                killed = true;
                continue;
            }
            if (elapsed > std::chrono::seconds(60)) ::kill(child, SIGKILL);
            if (tool.takesTurns) answerTurn();
            std::this_thread::sleep_for(std::chrono::microseconds(killed ? 1000 : 200));
        }
        Outcome outcome;
        outcome.duration = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - start);
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.flag = readText(scratch("flag.txt"));
        while (!outcome.flag.empty() &&
               std::isspace(static_cast<unsigned char>(outcome.flag.back())))
            outcome.flag.pop_back();
        outcome.messages = readText(out);
        return outcome;
    }

    // The front end's side of the turn-taking of the live plots: the tool writes
    // 0 when an iteration is ready, the front end answers 1.
    void answerTurn() {
        if (readText(scratch("flag.txt")) == "0") writeText(scratch("flag.txt"), "1");
    }

    bool ended(const Outcome& outcome) const {
        const auto& values = GetParam().endValues;
        return std::find(values.begin(), values.end(), outcome.flag) != values.end();
    }

    // The promise for one faulted run, then the run after it.
    void expectRecovery(const Fault& fault) {
        SCOPED_TRACE(fault.describe());
        ++faultedRuns_;
        prepare();
        const Files before = inputs();
        const Outcome faulted = run(fault);
        fs::permissions(scratch_, fs::perms::owner_all);
        if (ended(faulted)) {
            // The fault came too late to matter (perhaps a kill on the way out after
            // the end value), or was survived: a clean result, and perhaps a
            // temporary file that a read-only folder kept.
            EXPECT_TRUE(faulted.status == 0 || faulted.status == -1) << faulted.messages;
            EXPECT_EQ(differences(results(), clean_, true), "") << faulted.messages;
        } else {
            // An output named in the job is the earlier file or the new one, whole.
            for (const auto& name : namedOutputs(GetParam().program)) {
                const std::string now = readText(scratch(name));
                EXPECT_TRUE(now == earlierResult(name) || now == clean_[name])
                    << "the earlier " << name << " was damaged (" << now.size() << " bytes); "
                    << faulted.messages;
            }
            EXPECT_NE(faulted.status, 0) << "success without an end value";
            if (faulted.status > 0) {
                EXPECT_FALSE(faulted.messages.empty()) << "a failure without a message";
            }
        }
        EXPECT_EQ(differences(inputs(), before), "") << "an input was changed";

        // The front end writes the job again (some tools write their report over it).
        writeJob(GetParam(), scratch_);
        writeStartFlag();
        const Outcome next = run();
        EXPECT_EQ(next.status, 0) << next.messages;
        EXPECT_TRUE(ended(next)) << "flag " << next.flag;
        EXPECT_EQ(differences(results(), clean_), "")
            << "the run after the fault; " << next.messages;
        EXPECT_EQ(differences(inputs(), before), "");
    }

    // A clean run: its files, how many files it opens for writing, how long it takes.
    void runClean() {
        prepare();
        const Outcome outcome = run();
        ASSERT_EQ(outcome.status, 0) << outcome.messages;
        ASSERT_TRUE(ended(outcome)) << "flag " << outcome.flag;
        clean_ = results();
        ASSERT_FALSE(clean_.empty());
        opens_ = std::stoi(readText(root_ / "opens.txt"));
        duration_ = outcome.duration;
    }

    static fs::path inputs_;
    static int faultedRuns_;
    Files clean_;
    int opens_ = 0;
    std::chrono::microseconds duration_{0};
};

fs::path FaultInjection::inputs_;
int FaultInjection::faultedRuns_ = 0;

TEST_P(FaultInjection, AFolderThatBecomesReadOnlyAtAnyWriteIsSurvived) {
    ASSERT_NO_FATAL_FAILURE(runClean());
    for (int moment = 1; moment <= opens_; ++moment)
        expectRecovery({"readonly:" + std::to_string(moment)});
}

TEST_P(FaultInjection, AKillJustAfterAnyOpenForWritingIsSurvived) {
    ASSERT_NO_FATAL_FAILURE(runClean());
    for (int moment = 1; moment <= opens_; ++moment)
        expectRecovery({"kill:" + std::to_string(moment)});
}

TEST_P(FaultInjection, AFileSizeLimitReachedWhileWritingIsSurvived) {
    ASSERT_NO_FATAL_FAILURE(runClean());
    // Half of each size the tool writes: every result file is cut in its middle.
    std::set<rlim_t> limits;
    for (const auto& [name, bytes] : clean_)
        if (bytes.size() >= 2) limits.insert(bytes.size() / 2);
    for (rlim_t limit : limits) expectRecovery({"", limit});
}

TEST_P(FaultInjection, AKillAtARandomMomentIsSurvived) {
    ASSERT_NO_FATAL_FAILURE(runClean());
    std::mt19937 generator(20261212);
    std::uniform_int_distribution<long> moment(0, duration_.count());
    for (int kill = 0; kill < 6; ++kill)
        expectRecovery({"", RLIM_INFINITY, std::chrono::microseconds(moment(generator))});
}

// The data utilities that write to files named in their job.
std::vector<ToolCase> dataUtilityCases() {
    return {
        {"dropfields", {"data.tra", "out.tra", "7", "2", "7 1"}, {"-1"}},
        {"combine", {"data.tra", "7", "2", "3 1", "test.tes", "7", "1", "2", "both.tra"}, {"-1"}},
        {"split", {"data.tra", "7", "t.tra", "v.tes", "0.7"}, {"-1"}},
        {"seriesfmt", {"series.txt", "windows.tra", "3", "1"}, {"-1"}},
    };
}

std::string toolName(const ::testing::TestParamInfo<ToolCase>& info) { return info.param.program; }

INSTANTIATE_TEST_SUITE_P(EveryTool, FaultInjection, ::testing::ValuesIn(toolCases()), toolName);
INSTANTIATE_TEST_SUITE_P(DataUtilities, FaultInjection, ::testing::ValuesIn(dataUtilityCases()),
                         toolName);

}  // namespace
}  // namespace tarnova
