// Every tool's results, bit for bit: each scenario runs a chain of real tool jobs
// in a private scratch directory and records, per job, the exit status, every
// flag value written, a checksum of the console output and of every file the job
// created, changed or removed. The records must equal the committed tables in
// tests/regression/checksums/ line for line; a difference names the scenario,
// the job and the file.
//
// Run alone: tests/regression/tool_checksums.sh (or ctest -R checksums).
// After an intended change of results, TARNOVA_UPDATE_CHECKSUMS=1 rewrites the
// tables from the current build; review the diff before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support.h"
#include "tests/cluster/partner.h"
#include "tests/support/scratch.h"

namespace tarnova {
namespace {

using testing::readText;
using testing::writeText;
namespace fs = std::filesystem;

// How a job is started: alone, or in turns with a stand-in for the live plot.
enum class Partner { None, Mapgroup, Centroids };

struct Job {
    std::string tool;
    std::string job;        // content of the job file
    std::string jobFile;    // temp.txt, temp1.txt for Energy, empty: no job file at all
    std::string startFlag;  // written to flag.txt before the start, when set
    Partner partner = Partner::None;
    std::string blocked;  // a folder in the way of this output file, when set
};

Job alone(std::string tool, std::string job) {
    Job made;
    made.tool = std::move(tool);
    made.job = std::move(job);
    made.jobFile = "temp.txt";
    return made;
}
Job inTurns(std::string tool, std::string job, Partner partner) {
    Job made = alone(std::move(tool), std::move(job));
    made.partner = partner;
    return made;
}
Job withoutJobFile(std::string tool) {
    Job made = alone(std::move(tool), "");
    made.jobFile.clear();
    return made;
}
// Energy reads its own job file and is started with 1 in the flag file.
Job energy(std::string job) {
    Job made = alone("Energy", std::move(job));
    made.jobFile = "temp1.txt";
    made.startFlag = "1";
    return made;
}
// The job with a folder where the tool writes `file`, so that it cannot.
Job blocking(std::string tool, std::string job, std::string file) {
    Job made = alone(std::move(tool), std::move(job));
    made.blocked = std::move(file);
    return made;
}

struct Scenario {
    std::string name;
    std::vector<std::string> examples;  // example files copied into the scratch directory
    size_t benchPatterns = 0;           // > 0: bench.tra from the benchmark generator
    size_t benchInputs = 0, benchOutputs = 0;
    std::vector<Job> jobs;
};

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

std::string printScenarioName(const ::testing::TestParamInfo<Scenario>& info) {
    return info.param.name;
}

// FNV-1a over the bytes, with the length in front: "<bytes>:<16 hex digits>".
std::string checksum(const std::string& bytes) {
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%zu:%016llx", bytes.size(),
                  static_cast<unsigned long long>(hash));
    return text;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to);

// Short one-line-ish texts (messages, flag values) are kept readable in the table,
// with line ends and tabs escaped; longer ones by their checksum.
std::string shownOrSummed(const std::string& text) {
    if (text.size() > 160) return checksum(text);
    std::string shown = "\"";
    for (char c : text) {
        if (c == '\n')
            shown += "\\n";
        else if (c == '\t')
            shown += "\\t";
        else if (c == '\r')
            shown += "\\r";
        else if (c == '\\')
            shown += "\\\\";
        else if (static_cast<unsigned char>(c) < 32)
            return checksum(text);
        else
            shown += c;
    }
    return shown + "\"";
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

struct FileState {
    fs::file_time_type written;
    std::string sum;
};

// Every file of the folder but the flag file, which is recorded on its own.
std::map<std::string, FileState> filesIn(const fs::path& folder) {
    std::map<std::string, FileState> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        if (name == "flag.txt") continue;
        files[name] = {entry.last_write_time(), checksum(readText(entry.path()))};
    }
    return files;
}

class ToolChecksums : public testing::ScratchTest, public ::testing::WithParamInterface<Scenario> {
  protected:
    // One job: its records, "<job> <key> <value>", in a fixed order.
    std::vector<std::string> runJob(size_t number, const Job& job) {
        char label[64];
        std::snprintf(label, sizeof label, "%02zu-%s", number, job.tool.c_str());
        std::vector<std::string> records;
        auto record = [&](const std::string& key, const std::string& value) {
            records.push_back(std::string(label) + " " + key + " " + value);
        };

        if (job.jobFile.empty())
            fs::remove(scratch("temp.txt"));
        else
            writeText(scratch(job.jobFile), job.job);
        fs::remove(scratch("flag.txt"));
        if (!job.blocked.empty()) {
            fs::remove_all(scratch(job.blocked));
            fs::create_directory(scratch(job.blocked));
        }
        if (!job.startFlag.empty()) writeText(scratch("flag.txt"), job.startFlag);
        const auto before = filesIn(scratch_);

        testing::ProgramRun run;
        if (job.blocked == "flag.txt") {
            run = runInScratch(job.tool);
            record("flags", "(none: cannot be written)");
        } else if (job.partner == Partner::None) {
            // The recorder keeps every value written, one per line.
            run = runRecordingFlags(job.tool);
            std::string flags = readText(scratch("flag.txt"));
            if (!flags.empty() && flags[0] == '\n') flags.erase(0, 1);
            record("flags", shownOrSummed(flags));
        } else {
            const bool somMap = job.partner == Partner::Mapgroup;
            testing::FrontEndPartner partner(scratch_,
                                             somMap ? "resultfordisplay1.txt" : "resultkmse.txt",
                                             somMap ? "resultfordisplay2.txt" : "resultkmean1.txt");
            testing::Exchange exchange = partner.run(job.tool);
            run = exchange.run;
            std::string turns;
            for (size_t t = 0; t < exchange.mse.size(); ++t) {
                turns += exchange.mse[t];
                turns += '\x1f';
                turns += exchange.plot[t];
                turns += '\x1e';
            }
            record("turns", std::to_string(exchange.handOvers) +
                                (exchange.finished ? " finished " : " unfinished ") +
                                checksum(turns));
            record("flags", shownOrSummed(readText(scratch("flag.txt"))));
        }
        record("status", std::to_string(run.status));
        // Messages may name the scratch directory, which differs from run to run.
        record("stdout", shownOrSummed(replaceAll(run.output, scratch_.string(), "<scratch>")));
        record("stderr", shownOrSummed(replaceAll(run.errors, scratch_.string(), "<scratch>")));

        if (!job.blocked.empty()) fs::remove_all(scratch(job.blocked));
        const auto after = filesIn(scratch_);
        for (const auto& [name, state] : after) {
            auto old = before.find(name);
            if (old == before.end() || old->second.written != state.written ||
                old->second.sum != state.sum)
                record("file:" + name, state.sum);
        }
        for (const auto& [name, state] : before)
            if (!after.count(name)) record("file:" + name, "removed");
        return records;
    }

    std::vector<std::string> runScenario(const Scenario& scenario) {
        for (const auto& name : scenario.examples)
            fs::copy_file(fs::path(TARNOVA_EXAMPLES_DIR) / name, scratch(name));
        if (scenario.benchPatterns > 0)
            bench::writePatternFile(scratch("bench.tra"), scenario.benchPatterns,
                                    scenario.benchInputs, scenario.benchOutputs);
        std::vector<std::string> records;
        for (size_t j = 0; j < scenario.jobs.size(); ++j) {
            auto job = runJob(j + 1, scenario.jobs[j]);
            records.insert(records.end(), job.begin(), job.end());
        }
        return records;
    }
};

std::vector<std::string> readTable(const fs::path& file) {
    std::vector<std::string> lines;
    std::istringstream in(readText(file));
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

// The key of a record: its first two words, the job and what is recorded.
std::string keyOf(const std::string& record) {
    return record.substr(0, record.find(' ', record.find(' ') + 1));
}

TEST_P(ToolChecksums, ResultsEqualTheCommittedTable) {
    const Scenario& scenario = GetParam();
    const fs::path table = fs::path(TARNOVA_CHECKSUM_TABLES) / (scenario.name + ".txt");
    const std::vector<std::string> actual = runScenario(scenario);

    if (const char* update = std::getenv("TARNOVA_UPDATE_CHECKSUMS"); update && *update == '1') {
        std::string text = "# " + scenario.name +
                           ": <job> <what> <value>; rewritten by TARNOVA_UPDATE_CHECKSUMS=1\n";
        for (const auto& line : actual) text += line + "\n";
        writeText(table, text);
        GTEST_SKIP() << "rewrote " << table;
    }

    const std::vector<std::string> expected = readTable(table);
    ASSERT_FALSE(expected.empty()) << "no committed table " << table;
    std::map<std::string, std::string> expectedByKey, actualByKey;
    for (const auto& line : expected) expectedByKey[keyOf(line)] = line;
    for (const auto& line : actual) actualByKey[keyOf(line)] = line;
    for (const auto& line : expected) {
        auto found = actualByKey.find(keyOf(line));
        if (found == actualByKey.end())
            ADD_FAILURE() << scenario.name << ": missing now: " << line;
        else if (found->second != line)
            ADD_FAILURE() << scenario.name << ": differs\n  committed: " << line
                          << "\n  now:       " << found->second;
    }
    for (const auto& line : actual)
        if (!expectedByKey.count(keyOf(line)))
            ADD_FAILURE() << scenario.name << ": new now: " << line;
    EXPECT_EQ(actual.size(), expected.size()) << "records of " << scenario.name;
}

// Jobs on the example files: every tool, its main paths and the failures whose
// messages and statuses are part of its contract.
const std::vector<Scenario> kScenarios = {
    {"mlp_regression",
     {"regression.tra", "regression.tes"},
     0,
     0,
     0,
     {alone("mlptrain", "regression.tra 4 3 6 20\n"),
      alone("netscore", "regression.tes result.wts\n"),
      alone("netapply", "\"regression.tes\" \"result.wts\" 1\n"),
      alone("netapply", "regression.tes result.wts 0\n"),
      alone("netshrink", "regression.tra result.wts 3\n"),
      alone("netshrink", "regression.tra result.wts -1\n"),
      // Refusals and failures, one of each kind.
      alone("netshrink", "regression.tes result.wts 2\n"),
      alone("netshrink", "regression.tra result.wts 9\n"),
      alone("netshrink", "regression.tra result.wts -2\n"),
      alone("netshrink", "regression.tra missing.wts 2\n"),
      alone("netshrink", "missing/regression.tra result.wts 2\n"),
      alone("netshrink", "regression.tra\n"), withoutJobFile("netshrink"),
      alone("netscore", "regression.tes missing.wts\n"),
      alone("netscore", "missing.tes result.wts\n"), alone("netscore", "regression.tes\n"),
      withoutJobFile("netscore"), alone("netapply", "missing.tes result.wts 1\n"),
      alone("netapply", "regression.tes result.wts\n"), withoutJobFile("netapply"),
      alone("netapply", "regression.tes regression.tes 1\n"),
      alone("mlptrain", "regression.tra 4 3 11 5\n"), alone("mlptrain", "missing.tra 4 3 2 5\n"),
      alone("mlptrain", "regression.tra 4 -3 2 5\n"), withoutJobFile("mlptrain"),
      // Outputs that cannot be written.
      blocking("netscore", "regression.tes result.wts\n", "flag.txt"),
      blocking("netscore", "regression.tes result.wts\n", "result.txt"),
      blocking("netapply", "regression.tes result.wts 1\n", "flag.txt"),
      blocking("netapply", "regression.tes result.wts 1\n", "result.txt"),
      blocking("netshrink", "regression.tra result.wts 2\n", "flag.txt"),
      blocking("netshrink", "regression.tra result.wts 2\n", "MSE_PR_Error.out"),
      blocking("netshrink", "regression.tra result.wts 2\n", "Energy_New.out"),
      blocking("netshrink", "regression.tra result.wts 2\n", "result.txt"),
      blocking("netshrink", "regression.tra result.wts 2\n", "resultfordisplay.txt"),
      blocking("netshrink", "regression.tra result.wts 2\n", "resultprune.wts"),
      blocking("pwlfit", "regression.tra 4 3 3 1\n", "result.txt"),
      // Last: it leaves no weights behind.
      blocking("mlptrain", "regression.tra 4 3 2 3\n", "result.wts")}},
    {"mlp_twoclass",
     {"twoclass.tra", "twoclass.tes"},
     0,
     0,
     0,
     {alone("mlptrain", "twoclass.tra 4 2 10 12\n"), alone("netscore", "twoclass.tes result.wts\n"),
      alone("netapply", "twoclass.tes result.wts 1\n"),
      alone("netshrink", "twoclass.tra result.wts 4\n"),
      alone("netscore", "twoclass.tes resultprune.wts\n")}},
    {"pln_regression",
     {"regression.tra", "regression.tes", "clusters.tra"},
     0,
     0,
     0,
     {alone("pwlfit", "regression.tra 4 3 6 1\n"), alone("pwlscore", "regression.tes 3.wts\n"),
      alone("pwlapply", "regression.tes 3.wts 1\n"), alone("netwidth", "regression.tra 4 3 12 1\n"),
      alone("inputrank", "regression.tra 4 3 30\n"),
      // Far more clusters than the data fill: empty ones are removed.
      alone("inputrank", "clusters.tra 1 1 200\n"), alone("pwlfit", "regression.tra 4 3 11 1\n"),
      alone("netwidth", "regression.tra 4 3 13 1\n"), alone("pwlfit", "missing.tra 4 3 6 1\n"),
      alone("pwlscore", "regression.tes missing.wts\n"), withoutJobFile("pwlfit")}},
    {"funclink_regression",
     {"regression.tra", "regression.tes", "twoclass.tra"},
     0,
     0,
     0,
     {alone("polynet", "regression.tra 4 3 2\n"),
      alone("polyscore", "regression.tes weights1.wts\n"),
      alone("polyapply", "regression.tes weights1.wts 1\n"),
      alone("polyapply", "regression.tes weights1.wts 0\n"),
      alone("polynet", "twoclass.tra 4 2 3\n"), alone("polynet", "twoclass.tra 4 2 4\n")}},
    {"cluster_examples",
     {"clusters.tra"},
     0,
     0,
     0,
     {inTurns("mapgroup", "clusters.tra 2 2 5 8\n", Partner::Mapgroup),
      alone("nearcenter", "SomClust.wts\n"),
      inTurns("centroids", "clusters.tra 2 2 5 8\n", Partner::Centroids),
      alone("nearcenter", "centroidscenter.wts\n")}},
    {"klt_histogram_examples",
     {"regression.tra"},
     0,
     0,
     0,
     {alone("eigvalues", "regression.tra 7 1 4\n"), energy("singular.txt\n2\n"),
      alone("eigxform", "regression.tra 7 1 4 2\n"),
      alone("eigproject", "regression.tra 7 1 4 2\n"),
      alone("eigrestore", "resultxklt.txt\nkltmatrix.txt\n"),
      alone("colbins", "regression.tra 7 5 1 1000 20\n")}},
    {"utilities_examples",
     {"regression.tra", "twoclass.tra", "series.txt"},
     0,
     0,
     0,
     {alone("mkscratch", ""), alone("count", "regression.tra\n4\n3\n"),
      alone("colstats", "\"regression.tra\"\n4\n3\n"),
      alone("dropfields", "regression.tra\ndropped.tra\n4\n3\n2, 5\n"),
      alone("combine", "regression.tra\n4\n3\n1 2\ntwoclass.tra\n4\n2\n5\nboth.tra\n"),
      alone("split", "regression.tra\n7\nparta.tra\npartb.tes\n .7 \n"),
      alone("seriesfmt", "series.txt\nwindows.tra\n5\n2\n")}},
    // Benchmark-size data from the benchmark generator.
    {"bench_tools",
     {},
     40000,
     8,
     2,
     {alone("mlptrain", "bench.tra 8 2 10 20\n"), alone("netscore", "bench.tra result.wts\n"),
      alone("netapply", "bench.tra result.wts 1\n"), alone("netshrink", "bench.tra result.wts 5\n"),
      alone("pwlfit", "bench.tra 8 2 10 1\n"), alone("pwlapply", "bench.tra 3.wts 1\n"),
      alone("netwidth", "bench.tra 8 2 12 1\n"), alone("inputrank", "bench.tra 8 2 30\n"),
      alone("polynet", "bench.tra 8 2 2\n"), alone("polyapply", "bench.tra weights1.wts 1\n"),
      alone("eigxform", "bench.tra 10 1 8 3\n"), alone("colbins", "bench.tra 10 9 1 40000 30\n"),
      inTurns("mapgroup", "bench.tra 10 8 6 4\n", Partner::Mapgroup),
      inTurns("centroids", "bench.tra 10 8 6 4\n", Partner::Centroids)}},
};

INSTANTIATE_TEST_SUITE_P(checksums, ToolChecksums, ::testing::ValuesIn(kScenarios),
                         printScenarioName);

}  // namespace
}  // namespace tarnova
