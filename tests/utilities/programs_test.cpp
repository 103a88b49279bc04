// The six data utilities run as the front end runs them: a job file in the
// scratch directory, no arguments, the scratch directory as working directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch.h"

namespace tarnova {
namespace {

using testing::readText;
using testing::ScratchTest;
using testing::writeText;

using Files = std::map<std::string, std::string>;

// One successful run. Its inputs and job are written before the program starts. Each listed output
// file must match exactly, while each report line need only occur somewhere in the report file.
struct GoodRun {
    const char* name;
    const char* program;
    Files inputs;
    const char* job;
    Files outputs;                         // expected content of each output file
    const char* report;                    // result.txt, or temp.txt when the job is replaced
    std::vector<std::string> reportLines;  // each must appear in the report
};

class UtilityPrograms : public ScratchTest {
  protected:
    // Writes each name and text into the scratch directory, replacing any file of that name.
    void writeFiles(const Files& files) {
        for (const auto& [name, text] : files) writeText(scratch(name), text);
    }
};

TEST_F(UtilityPrograms, EachProgramWritesItsFilesAndEndValue) {
    // Jobs put blanks around some numbers, so the programs must trim them. In the first count
    // case, 2 inputs plus 1 output make patterns of 3 numbers, and 7 numbers give 2 patterns with
    // 1 left over. In the first dropfields case, 13 numbers of 4 columns give 3 patterns with 1
    // left over. In the combine case, file 1's columns 3 and 1 are followed by file 2's column 2.
    // In seriesfmt, windows of 2 + 1 over 5 values give 5 - 3 + 1 = 3 patterns. For colstats, the
    // output column has seven 1s and one -1: mean 6/8 = 0.75, variance 1 - 0.5625 = 0.4375,
    // deviation 0.661438. In importdata, a byte-order mark, a quoted header and a blank line are
    // skipped.
    const std::vector<GoodRun> runs = {
        {"count: 7 numbers, K = 3, over 3 lines",
         "count",
         {{"data.tra", "1 2 3\n4 5 6\n7"}},
         "data.tra\n 2 \n 1 \n",
         {},
         "result.txt",
         {"Complete patterns:        2", "Numbers left over:        1",
          "Lines:                    3", "Inputs per pattern (N):   2",
          "Outputs per pattern (M):  1"}},
        {"count: a pattern wider than the whole file",
         "count",
         {{"data.tra", "1 2 3\n4 5 6\n7"}},
         "data.tra\n2000000000\n1\n",
         {},
         "result.txt",
         {"Complete patterns:        0", "Numbers left over:        7"}},
        {"dropfields: columns typed with commas and blanks",
         "dropfields",
         {{"data.tra", "1 2 3 4\n5 6 7 8\n9 10 11 12\n13"}},
         "data.tra\nout.tra\n 4 \n 2 \n4, 2\n",
         {{"out.tra", "1 3\n5 7\n9 11\n"}},
         "result.txt",
         {"Deleted columns:      4 2", "Kept columns:         1 3 (2 in all)",
          "Patterns written:     3", "The last 1 number(s)"}},
        {"dropfields: numbers keep their value in their shortest form",
         "dropfields",
         {{"data.tra", "1.50 2e1 -0.0 0.1\r\n+3 1e-7 7 0.30000000000000004\r\n"}},
         "data.tra\nout.tra\n 4 \n 1 \n3\n",
         {{"out.tra", "1.5 20 0.1\n3 1e-07 0.30000000000000004\n"}},
         "result.txt",
         {"Patterns written:     2"}},
        {"combine: the shorter file ends the combined file",
         "combine",
         {{"a.tra", "1 2 3\n4 5 6\n7 8 9\n"}, {"b.tra", "10 20\n30 40\n"}},
         "a.tra\n 3 \n 2 \n3 1\nb.tra\n 2 \n 1 \n2\nboth.tra\n",
         {{"both.tra", "3 1 20\n6 4 40\n"}},
         "temp.txt",
         {"Patterns written: 2, each of 3 numbers (2 from file 1, then 1 from file 2)",
          "File 1 holds 1 pattern(s) more than file 2"}},
        {"split: a ratio of 1 puts every pattern in the training file",
         "split",
         {{"data.tra", "1 2\n3 4\n5 6\n"}},
         "data.tra\n 2 \nall.tra\nnone.tes\n 1 \n",
         {{"all.tra", "1 2\n3 4\n5 6\n"}, {"none.tes", ""}},
         "temp.txt",
         {"Training file:        all.tra (3 patterns)",
          "Testing file:         none.tes (0 patterns)"}},
        {"colstats: quoted path, inputs and outputs labelled",
         "colstats",
         // Column 1: 2 4 4 4 5 5 7 9, mean 5, deviation 2 (divided by P = 8).
         {{"data.tra", "2 1\n4 1\n4 1\n4 1\n5 1\n5 1\n7 1\n9 -1\n"}},
         "\"data.tra\"\n1\n1\n",
         {},
         "result.txt",
         {"Input 1              5.000000         2.000000         2.000000         9.000000",
          "Output 1             0.750000         0.661438        -1.000000         1.000000",
          "divides by P = 8"}},
        {"seriesfmt: windows of 2 days used and 1 forecast",
         "seriesfmt",
         {{"series.txt", "1\n2\n3\n4 5\n"}},
         "series.txt\nwindows.tra\n 2 \n 1 \n",
         {{"windows.tra", "1 2 3\n2 3 4\n3 4 5\n"}},
         "temp.txt",
         {"Values in the series: 5", "Patterns written:     3"}},
        {"importdata: a CSV with a header, columns reordered",
         "importdata",
         {{"plants.csv",
           "\xEF\xBB\xBFheight,\"width\",age\r\n1.25,0.5,3\r\n\r\n\"1.5\",0.75,4\r\n"}},
         "plants.csv\nplants.tra\n3, 1\n",
         {{"plants.tra", "3 1.25\n4 1.5\n"}},
         "result.txt",
         {"Cells separated by:   comma", "Header row:           yes (skipped)",
          "Columns in the data:  3", "Kept columns:         3 1 (2 in all)",
          "Patterns written:     2"}},
        {"importdata: semicolons and decimal commas, no header, every column",
         "importdata",
         {{"data.csv", "0,5;1;-2,25\n3;4,125;5\n"}},
         "data.csv\ndata.tra\nALL\n",
         {{"data.tra", "0.5 1 -2.25\n3 4.125 5\n"}},
         "result.txt",
         {"Cells separated by:   semicolon", "Header row:           no",
          "Kept columns:         1 2 3 (3 in all)"}},
        {"importdata: tabs",
         "importdata",
         {{"data.tsv", "a\tb\n1\t2\n3\t4\n"}},
         "data.tsv\ndata.tra\n2\n",
         {{"data.tra", "2\n4\n"}},
         "result.txt",
         {"Cells separated by:   tab", "Patterns written:     2"}},
    };
    // Files from earlier runs are not cleared here, so each case names its own outputs. flag.txt
    // is removed, so the "-1" checked below can only come from this run.
    for (const GoodRun& run : runs) {
        SCOPED_TRACE(run.name);
        writeFiles(run.inputs);
        writeText(scratch("temp.txt"), run.job);
        std::filesystem::remove(scratch("flag.txt"));
        auto result = runInScratch(run.program);
        // A failed run stops the whole test, because the checks that follow would read files that
        // run never wrote.
        ASSERT_EQ(result.status, 0) << result.errors;
        EXPECT_EQ(readText(scratch("flag.txt")), "-1");
        for (const auto& [name, expected] : run.outputs) {
            EXPECT_EQ(readText(scratch(name)), expected) << name;
        }
        // For combine, split and seriesfmt the report is written over temp.txt, the job file
        // itself.
        std::string report = readText(scratch(run.report));
        for (const std::string& line : run.reportLines) {
            EXPECT_NE(report.find(line), std::string::npos) << line << "\nin:\n" << report;
        }
        // Every input must still hold exactly the text written before the run.
        for (const auto& [name, text] : run.inputs) EXPECT_EQ(readText(scratch(name)), text);
    }
}

// One refused job. `message` is matched as a substring of the error output, so it can be a
// fragment of a longer message.
struct BadRun {
    const char* program;
    Files inputs;
    const char* job;
    const char* message;  // part of the error output
};

TEST_F(UtilityPrograms, BadJobsFailWithAMessageAndNoEndValue) {
    const Files data = {{"data.tra", "1 2 3\n4 5 6\n"}};
    // Some cases as traced: in "1 2 x" with patterns of 3 numbers, x is number 3 of pattern 1. For
    // seriesfmt, windows of 4 + 3 need 7 values but data.tra holds 6. Jobs with one line too few
    // fail with the count of lines needed ("it needs 9", "it needs 3"). importdata counts rows
    // from the top of the file, header included, so "3,oops" is row 3.
    const std::vector<BadRun> runs = {
        {"count", {}, "missing.tra\n2\n1\n", "Cannot open the pattern file"},
        {"count", {{"data.tra", "1 2 x\n"}}, "data.tra\n2\n1\n", "line 1, pattern 1, number 3"},
        {"dropfields", data, "data.tra\nout.tra\n3\n1\n4\n", "column 4 is outside 1 to 3"},
        {"dropfields", data, "data.tra\ndata.tra\n3\n1\n2\n", "an input is never overwritten"},
        {"dropfields", data, "data.tra\nresult.txt\n3\n1\n2\n", "are the same file"},
        {"dropfields", data, "data.tra\nout.tra\n3\n2\n2 2\n", "listed twice"},
        {"dropfields", data, "data.tra\nout.tra\n3\n3\n1 2 3\n", "would leave no column"},
        // A slip of the keyboard in the column count is refused before any allocation.
        {"dropfields", data, "data.tra\nout.tra\n2000000000\n1\n1\n", "bytes cannot hold"},
        {"combine", data, "data.tra\n3\n2\n1\ndata.tra\n3\n1\n1\nout.tra\n",
         "takes 2 column(s) from file 1 but lists 1"},
        {"combine", data, "data.tra\n3\n1\n1\ndata.tra\n3\n1\n1\n.tra\n", "no name"},
        {"combine", data, "data.tra\n3\n1\n1\ndata.tra\n3\n1\n1\n", "it needs 9"},
        {"split", data, "data.tra\n3\n[Training data].tra\nb.tes\n .7 \n",
         "no name for the training"},
        {"split", data, "data.tra\n3\na.tra\nb.tes\n 1.5 \n", "more than 0 and at most 1"},
        {"split", data, "data.tra\n3\na.tra\na.tra\n .5 \n", "are the same file"},
        {"split",
         {{"data.tra", "1 2\n"}},
         "data.tra\n3\na.tra\nb.tes\n .5 \n",
         "no complete pattern of 3 numbers (it holds 2"},
        {"colstats", {{"data.tra", ""}}, "\"data.tra\"\n2\n1\n", "no complete pattern"},
        {"colstats", data, "\"data.tra\"\n-1\n1\n", "at least 0"},
        {"seriesfmt", data, "data.tra\nout.tra\n4\n3\n", "holds 6 value(s)"},
        {"seriesfmt", data, "data.tra\ntemp.txt\n2\n1\n", "are the same file"},
        {"importdata",
         {{"a.csv", "x,y\n1,2\n3,oops\n"}},
         "a.csv\na.tra\nall\n",
         "a.csv, row 3, column 2: \"oops\" is not a number"},
        {"importdata",
         {{"a.csv", "1;2\n;4\n"}},
         "a.csv\na.tra\nall\n",
         "a.csv, row 2, column 1: an empty cell is not a number"},
        {"importdata",
         {{"a.csv", "1,2\n3,4\n5,6,7\n"}},
         "a.csv\na.tra\nall\n",
         "row 3, holds 3 cell(s); the first data row holds 2"},
        {"importdata", {{"a.csv", "1,2\n"}}, "a.csv\na.tra\n3\n", "column 3 is outside 1 to 2"},
        {"importdata", {{"a.csv", "1,2\n"}}, "a.csv\na.csv\nall\n", "never overwritten"},
        {"importdata", {{"a.csv", "x,y\n"}}, "a.csv\na.tra\nall\n", "holds no data row"},
        {"importdata", {{"a.csv", "1,2\n"}}, "a.csv\na.tra\n", "it needs 3"},
    };
    // The scratch directory is emptied before every case, so the file count at the end can only be
    // the inputs plus the job file.
    for (const BadRun& run : runs) {
        SCOPED_TRACE(std::string(run.program) + " with job:\n" + run.job);
        for (const auto& entry : std::filesystem::directory_iterator(scratch_)) {
            std::filesystem::remove(entry.path());
        }
        writeFiles(run.inputs);
        writeText(scratch("temp.txt"), run.job);
        auto result = runInScratch(run.program);
        // A refused job must exit with exactly 1, not just any non-zero status.
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.errors.find(run.message), std::string::npos) << result.errors;
        // A refused run must never leave flag.txt, the file that holds the end value of a finished
        // run.
        EXPECT_FALSE(std::filesystem::exists(scratch("flag.txt")));
        for (const auto& [name, text] : run.inputs) EXPECT_EQ(readText(scratch(name)), text);
        // Nothing new is left behind: no output, no half-written hidden file.
        size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(scratch_)) {
            ++files;
        }
        // Any output or temporary file left by the program would push the count above inputs + 1.
        EXPECT_EQ(files, run.inputs.size() + 1) << "only the inputs and the job file remain";
    }
}

TEST_F(UtilityPrograms, SplitIsRepeatableAndKeepsEveryPatternOnce) {
    std::string input;
    // Line i is "i -i", so the first number of each line is its position in the input. Sorting by
    // it later can rebuild the input exactly.
    for (int i = 1; i <= 50; ++i) input += std::to_string(i) + " " + std::to_string(-i) + "\n";
    writeText(scratch("data.tra"), input);
    const char* job = "data.tra\n 2 \nt.tra\nv.tes\n .7 \n";
    std::string training[2], testing[2];
    for (int run = 0; run < 2; ++run) {
        // The job is written again before each run because split writes its report over temp.txt.
        writeText(scratch("temp.txt"), job);
        ASSERT_EQ(runInScratch("split").status, 0);
        training[run] = readText(scratch("t.tra"));
        testing[run] = readText(scratch("v.tes"));
    }
    EXPECT_EQ(training[0], training[1]);
    EXPECT_EQ(testing[0], testing[1]);

    auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    };
    auto train = lines(training[0]);
    auto test = lines(testing[0]);
    EXPECT_EQ(train.size(), 35u);  // 0.7 · 50
    // 50 - 35 patterns are left for testing.
    EXPECT_EQ(test.size(), 15u);
    // Both keep the input order, so merging them by their first number gives the input back.
    std::vector<std::string> all = train;
    all.insert(all.end(), test.begin(), test.end());
    // stoi reads only the leading integer, so "12 -12" sorts as 12.
    std::sort(all.begin(), all.end(), [](const std::string& a, const std::string& b) {
        return std::stoi(a) < std::stoi(b);
    });
    EXPECT_EQ(all, lines(input));
    EXPECT_TRUE(std::is_sorted(train.begin(), train.end(),
                               [](auto& a, auto& b) { return std::stoi(a) < std::stoi(b); }));
    // A fixed seed, but not the first 35 patterns in file order.
    EXPECT_NE(train.back(), "35 -35");
}

TEST_F(UtilityPrograms, AFailedRunKeepsAnEarlierOutputFile) {
    // The first pattern is good and the second holds "oops", so the run fails after it has started
    // writing its output.
    writeText(scratch("data.tra"), "1 2\n3 oops\n");
    writeText(scratch("out.tra"), "earlier result\n");
    writeText(scratch("temp.txt"), "data.tra\nout.tra\n2\n1\n1\n");
    auto result = runInScratch("dropfields");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("\"oops\" is not a number"), std::string::npos) << result.errors;
    // The output file only replaces out.tra once the whole input has been read, so the earlier
    // text survives the failure.
    EXPECT_EQ(readText(scratch("out.tra")), "earlier result\n");
}

}  // namespace
}  // namespace tarnova

namespace tarnova {
namespace {

// What a user does with a spreadsheet's file: import it, then train on it.
TEST_F(UtilityPrograms, AnImportedCsvWithAHeaderTrainsAnMlp) {
    // Builds 40 rows under a header line: x1 = (p % 8) / 8 runs from 0 to 0.875, x2 = (p / 8) / 5
    // runs from 0 to 0.8, and y is 0.5·x1 - 0.25·x2 + 0.1. Each value is written by std::to_string
    // with six decimals.
    std::string csv = "x1,x2,y\r\n";
    for (int p = 0; p < 40; ++p) {
        double x1 = (p % 8) / 8.0, x2 = (p / 8) / 5.0;
        csv += std::to_string(x1) + "," + std::to_string(x2) + "," +
               std::to_string(0.5 * x1 - 0.25 * x2 + 0.1) + "\r\n";
    }
    writeText(scratch("plants.csv"), csv);
    writeText(scratch("temp.txt"), "plants.csv\nplants.tra\nall\n");
    auto imported = runInScratch("importdata");
    ASSERT_EQ(imported.status, 0) << imported.errors;
    // The header row is skipped, so the 40 data rows become 40 lines.
    EXPECT_EQ(testing::linesOf(readText(scratch("plants.tra"))).size(), 40u);

    // The tool's own message before the import points the way.
    writeText(scratch("temp.txt"), scratch("plants.csv").string() + " 2 1 3 5\n");
    auto refused = runInScratch("mlptrain");
    EXPECT_NE(refused.status, 0);
    EXPECT_NE((refused.output + refused.errors).find("Utilities > Import Data"), std::string::npos)
        << refused.output << refused.errors;

    // The same job, now pointing at the imported pattern file.
    writeText(scratch("temp.txt"), scratch("plants.tra").string() + " 2 1 3 5\n");
    std::filesystem::remove(scratch("flag.txt"));
    auto trained = runInScratch("mlptrain");
    ASSERT_EQ(trained.status, 0) << trained.output << trained.errors;
    // After training, flag.txt holds the single number -1.
    EXPECT_EQ(testing::numbersOf(readText(scratch("flag.txt"))), std::vector<double>{-1});
    EXPECT_TRUE(std::filesystem::exists(scratch("result.wts")));
}

}  // namespace
}  // namespace tarnova
