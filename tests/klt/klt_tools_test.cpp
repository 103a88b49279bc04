// The KLT tools run as the front end runs them: a job file in a private scratch
// directory, no arguments, results read back from the files they write.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch.h"

namespace tarnova {
namespace {

using testing::linesOf;
using testing::numbersOf;
using testing::readText;
using testing::ScratchTest;
using testing::writeText;
namespace fs = std::filesystem;

// The data lines of a file with the six-line header, as numbers.
std::vector<std::vector<double>> dataRows(const std::string& text) {
    auto lines = linesOf(text);
    std::vector<std::vector<double>> rows;
    for (size_t l = 6; l < lines.size(); ++l) rows.push_back(numbersOf(lines[l]));
    return rows;
}

// The fixture keeps in data_ the values it wrote, so tests can compare the tools' files with exact
// inputs rather than with what was parsed back.
class KltTools : public ScratchTest {
  protected:
    // Patterns of 5 values: x, y, x + y, z, and a label that is never in the block.
    std::string writeCorrelatedData(size_t patterns) {
        // A fixed seed makes the data, and so the expected results, the same on every run.
        std::mt19937 random(11);
        std::normal_distribution<double> normal;
        std::string text;
        data_.clear();
        for (size_t p = 0; p < patterns; ++p) {
            // Values are rounded to three decimals, so the "%.3f" text and data_ hold the same
            // numbers. The third column is exactly x + y, so columns 1 to 4 have rank 3, not 4.
            const double x = std::round(3000.0 * normal(random)) / 1000.0;
            const double y = std::round(1000.0 * normal(random)) / 1000.0 + 2.0;
            const double z = std::round(500.0 * normal(random)) / 1000.0;
            data_.push_back({x, y, x + y, z, double(p % 3)});
            char line[128];
            std::snprintf(line, sizeof line, "%.3f %.3f %.3f %.3f %d\n", x, y, x + y, z,
                          int(p % 3));
            text += line;
        }
        writeText(scratch("data.txt"), text);
        return scratch("data.txt").string();
    }

    // flag.txt is removed first, so a file left from an earlier run cannot hide a tool that wrote
    // the end value while refusing the job.
    void expectRefused(const std::string& tool, const std::string& job,
                       const std::string& messagePart) {
        writeText(scratch("temp.txt"), job);
        fs::remove(scratch("flag.txt"));
        auto run = runInScratch(tool);
        EXPECT_EQ(run.status, 1) << job << run.errors;
        EXPECT_NE(run.errors.find(messagePart), std::string::npos) << job << "\n" << run.errors;
        EXPECT_FALSE(fs::exists(scratch("flag.txt"))) << job;
    }

    std::vector<std::vector<double>> data_;
};

TEST_F(KltTools, OneColumnGivesItsStandardDeviationAndTheShortMatrixLayout) {
    writeText(scratch("data.txt"), "9 1 0\n9 2 0\n9 3 0\n9 4 0\n");
    // Job: quoted data path, N = 3 values per pattern, columns 2 to 2; the column holds 1, 2, 3,
    // 4.
    writeText(scratch("temp.txt"), "\"" + scratch("data.txt").string() + "\" 3 2 2\n");
    auto run = runInScratch("eigvalues");
    ASSERT_EQ(run.status, 0) << run.errors;
    // Mean 2.5, variance (2.25 + 0.25 + 0.25 + 2.25) / 4 = 1.25.
    EXPECT_EQ(readText(scratch("singular.txt")), "    1.1180");
    EXPECT_EQ(readText(scratch("kltmatrix.txt")),
              scratch("data.txt").string() + "\n3\n2\n2\n    1.0000\t\n");
    EXPECT_EQ(readText(scratch("flag.txt")), "-2 ");
}

TEST_F(KltTools, SingleColumnForwardTransformReproducesTheColumn) {
    writeText(scratch("data.txt"), "1.5 -2\n2.25 7\n-3.125 0.5\n");
    // N = 2, columns 1 to 1, K = 1: with one column the basis is the single value 1, so
    // coordinates and reconstruction both equal the raw column.
    writeText(scratch("temp.txt"), scratch("data.txt").string() + " 2 1 1 1\n");
    auto run = runInScratch("eigxform");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string header =
        scratch("data.txt").string() + "\n2\n1\n1\n1\nCompression_Algorithm_is_KLT\n";
    const std::string values = "    1.5000\n    2.2500\n   -3.1250\n";
    EXPECT_EQ(readText(scratch("resultxklt.txt")), header + values);
    EXPECT_EQ(readText(scratch("resultxback.txt")), header + values);
    EXPECT_EQ(readText(scratch("kltmatrix.txt")), header + "    1.0000\t\n");
    EXPECT_EQ(readText(scratch("flag.txt")), "-1");
}

TEST_F(KltTools, IdenticalColumnsLowerTheRankAndEndWithAZeroSingularValue) {
    writeText(scratch("data.txt"), "1 1 5\n2 2 3\n4 4 4\n0 0 9\n");
    writeText(scratch("temp.txt"), scratch("data.txt").string() + " 3 1 3\n");
    auto run = runInScratch("eigvalues");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string singular = readText(scratch("singular.txt"));
    // Three singular values, each in a field of 10 characters; the last must be zero and the
    // middle one must not.
    ASSERT_EQ(singular.size(), 30u) << singular;
    EXPECT_EQ(singular.substr(20), "    0.0000");
    EXPECT_NE(singular.substr(10, 10), "    0.0000");
    EXPECT_NE(run.output.find("The rank =   2"), std::string::npos) << run.output;
}

TEST_F(KltTools, FullDimensionReconstructsTheBlockAndTheBasisIsOrthonormal) {
    const std::string data = writeCorrelatedData(40);
    // Columns 1 to 4 with K = 4 keep every dimension, so the reconstruction must match the
    // three-decimal data within 6e-5 even though the block has rank 3.
    writeText(scratch("temp.txt"), data + " 5 1 4 4\n");
    auto run = runInScratch("eigxform");
    ASSERT_EQ(run.status, 0) << run.errors;

    auto back = dataRows(readText(scratch("resultxback.txt")));
    ASSERT_EQ(back.size(), data_.size());
    for (size_t p = 0; p < data_.size(); ++p) {
        ASSERT_EQ(back[p].size(), 4u);
        for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(back[p][i], data_[p][i], 6e-5) << p;
    }
    // The coordinates are those of the raw vector: their squares add up to its
    // squared length (the basis is orthonormal), mean included.
    auto coordinates = dataRows(readText(scratch("resultxklt.txt")));
    for (size_t p = 0; p < data_.size(); ++p) {
        double length = 0.0, transformed = 0.0;
        for (size_t i = 0; i < 4; ++i) length += data_[p][i] * data_[p][i];
        for (double y : coordinates[p]) transformed += y * y;
        // The tolerance grows with the length, since coordinates are printed with only four
        // decimals.
        EXPECT_NEAR(transformed, length, 1e-3 * (1.0 + length)) << p;
    }
}

TEST_F(KltTools, RestoreWithTheSavedMatrixWritesTheForwardRunsReconstruction) {
    const std::string data = writeCorrelatedData(30);
    // With K = 2 of 4, resultxback is an approximation; restoring must reproduce that
    // approximation, not the original data.
    writeText(scratch("temp.txt"), data + " 5 1 4 2\n");
    ASSERT_EQ(runInScratch("eigxform").status, 0);
    const std::string reference = readText(scratch("resultxback.txt"));
    // Copies under new names make eigrestore take its files from the job rather than from the
    // default names, and the removals make sure resultxback and flag.txt come from the restore run
    // alone.
    fs::copy_file(scratch("resultxklt.txt"), scratch("coords.txt"));
    fs::copy_file(scratch("kltmatrix.txt"), scratch("matrix.txt"));
    fs::remove(scratch("resultxback.txt"));
    fs::remove(scratch("flag.txt"));

    // The coordinate path is quoted and the matrix path follows on its own line, so both forms of
    // the job are used.
    writeText(scratch("temp.txt"),
              "\"" + scratch("coords.txt").string() + "\"\n" + scratch("matrix.txt").string());
    auto run = runInScratch("eigrestore");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string restored = readText(scratch("resultxback.txt"));
    auto expectedLines = linesOf(reference), lines = linesOf(restored);
    ASSERT_EQ(lines.size(), expectedLines.size());
    for (size_t l = 0; l < 6; ++l) EXPECT_EQ(lines[l], expectedLines[l]);
    auto rows = dataRows(restored), expected = dataRows(reference);
    for (size_t p = 0; p < rows.size(); ++p) {
        ASSERT_EQ(rows[p].size(), 4u);
        // Coordinates and matrix are rounded to 4 decimals in their files.
        for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(rows[p][i], expected[p][i], 2e-3) << p;
    }
    EXPECT_EQ(readText(scratch("flag.txt")), "-1");
}

TEST_F(KltTools, ProjectionNamesOnlyTheFileAndAgreesWithTheForwardTransform) {
    const std::string data = writeCorrelatedData(25);
    writeText(scratch("temp.txt"), data + " 5 1 4 2\n");
    ASSERT_EQ(runInScratch("eigxform").status, 0);
    auto reference = dataRows(readText(scratch("resultxklt.txt")));
    fs::remove(scratch("flag.txt"));

    // eigproject runs with the job file left by eigxform and is expected to read the matrix that
    // run saved.
    auto run = runInScratch("eigproject");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string projected = readText(scratch("resultxklt.txt"));
    EXPECT_EQ(linesOf(projected)[0], "data.txt");
    auto rows = dataRows(projected);
    ASSERT_EQ(rows.size(), reference.size());
    for (size_t p = 0; p < rows.size(); ++p)
        for (size_t k = 0; k < 2; ++k) EXPECT_NEAR(rows[p][k], reference[p][k], 2e-3) << p;
    EXPECT_EQ(readText(scratch("flag.txt")), "-1");
}

TEST_F(KltTools, BadJobsAreRefusedWithoutAnEndValue) {
    const std::string data = writeCorrelatedData(5);
    // Two values in the file, fewer than the 5 a pattern needs, so the file holds no complete
    // pattern.
    writeText(scratch("empty.txt"), "1 2\n");
    struct Case {
        const char* tool;
        std::string job;
        const char* message;
    } cases[] = {
        {"eigvalues", data + " 5 0 3", "starting column C1"},
        {"eigvalues", data + " 5 3 2", "ending column C2"},
        {"eigvalues", data + " 5 2 6", "ending column C2"},
        {"eigvalues", data + " 5 2", "ends before the ending column C2"},
        {"eigxform", data + " 5 1 3 0", "dimension K"},
        {"eigxform", data + " 5 1 3 4", "dimension K"},
        {"eigproject", data + " 5 1 3 x", "dimension K"},
        {"eigxform", scratch("empty.txt").string() + " 5 1 3 1", "no complete pattern"},
        {"eigvalues", scratch("missing.txt").string() + " 5 1 3", "missing.txt"},
    };
    for (const auto& c : cases) expectRefused(c.tool, c.job, c.message);
    // With no job file at all, the run must fail and its message must name temp.txt.
    fs::remove(scratch("temp.txt"));
    auto run = runInScratch("eigvalues");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("temp.txt"), std::string::npos) << run.errors;
}

TEST_F(KltTools, RestoreRefusesTheShortLayoutAndLinesOfTheWrongLength) {
    const std::string data = writeCorrelatedData(10);
    writeText(scratch("temp.txt"), data + " 5 1 4\n");
    // eigvalues writes the short matrix layout and eigxform the full one; both are kept to feed
    // eigrestore.
    ASSERT_EQ(runInScratch("eigvalues").status, 0);
    fs::copy_file(scratch("kltmatrix.txt"), scratch("short.txt"));
    writeText(scratch("temp.txt"), data + " 5 1 4 2\n");
    ASSERT_EQ(runInScratch("eigxform").status, 0);
    fs::copy_file(scratch("kltmatrix.txt"), scratch("full.txt"));

    std::string coordinates = readText(scratch("resultxklt.txt"));
    auto lines = linesOf(coordinates);
    lines[8] = "    1.0000";  // one coordinate where the matrix gives K = 2
    std::string damaged;
    for (auto& line : lines) damaged += line + "\n";
    writeText(scratch("damaged.txt"), damaged);

    expectRefused("eigrestore",
                  scratch("resultxklt.txt").string() + " " + scratch("short.txt").string(),
                  "full-layout matrix file");
    expectRefused("eigrestore",
                  scratch("damaged.txt").string() + " " + scratch("full.txt").string(),
                  "line 9, holds 1 values");
    // The header announces a 4-column block, but only two matrix values follow.
    writeText(scratch("cut.txt"), linesOf(readText(scratch("full.txt")))[0] +
                                      "\n5\n1\n4\n2\nCompression_Algorithm_is_KLT\n0.5 0.5\n");
    expectRefused("eigrestore",
                  scratch("resultxklt.txt").string() + " " + scratch("cut.txt").string(),
                  "shorter than its header announces");
    // A header announcing two billion columns: refused from what the file holds.
    writeText(scratch("wide.txt"),
              linesOf(readText(scratch("full.txt")))[0] +
                  "\n2000000000\n1\n2000000000\n2\nCompression_Algorithm_is_KLT\n"
                  "0.5 0.5\n");
    // 4000000000000000000 is 2000000000 squared, the count of matrix values this header announces;
    // the test expects the refusal to name the two values the file holds.
    expectRefused("eigrestore",
                  scratch("resultxklt.txt").string() + " " + scratch("wide.txt").string(),
                  "it holds 2 of the 4000000000000000000");
}

}  // namespace
}  // namespace tarnova
