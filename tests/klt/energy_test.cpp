/*
 * Tests the Energy tool and the code behind it. The tool reads a singular-value file path and a
 * dimension from temp1.txt, then writes the total energy, the dimension reaching 99 %, the kept
 * dimension and the kept percentage to result.txt. On success it sets flag.txt to "-1". On failure
 * it still changes the flag from "1", and it removes any old result.txt. energyKept and
 * readSingularValues are also checked directly, with their edge cases.
 */
#include <gtest/gtest.h>

#include "common/platform.h"
#include "klt/energykept.h"
#include "tests/support/scratch.h"

namespace tarnova::klt {
namespace {

using testing::readText;
using testing::ScratchTest;
using testing::writeText;

class EnergyTool : public ScratchTest {};

TEST_F(EnergyTool, ReportsTotalDimensionForNinetyNinePerCentAndTheShareKept) {
    // Energies 9, 4, 1: 14 in all; two values keep 13/14, only three reach 99 %.
    writeText(scratch("singular.txt"), "    3.0000    2.0000    1.0000");
    writeText(scratch("temp1.txt"), scratch("singular.txt").string() + "\n2\n");
    writeText(scratch("flag.txt"), "1");
    auto run = runInScratch("Energy");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(readText(scratch("result.txt")), "14.000000\n3\n2\n92.857143\n");
    EXPECT_EQ(readText(scratch("flag.txt")), "-1");
}

TEST_F(EnergyTool, FailureStillReleasesTheWaitingFrontEnd) {
    // A stale result.txt from an earlier run must be gone after the failure, so old numbers are
    // not read as new ones.
    writeText(scratch("result.txt"), "stale\n");
    writeText(scratch("temp1.txt"), scratch("missing.txt").string() + "\n2\n");
    writeText(scratch("flag.txt"), "1");
    auto run = runInScratch("Energy");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.errors.find("missing.txt"), std::string::npos) << run.errors;
    EXPECT_NE(readText(scratch("flag.txt")), "1");
    EXPECT_FALSE(fs::exists(scratch("result.txt")));

    writeText(scratch("flag.txt"), "1");
    // In the second run the job file itself is missing, and the flag must still move off "1".
    fs::remove(scratch("temp1.txt"));
    EXPECT_NE(runInScratch("Energy").status, 0);
    EXPECT_NE(readText(scratch("flag.txt")), "1");
}

TEST(EnergyKept, DimensionBeyondTheValuesKeepsThemAllAndBadInputsAreRefused) {
    const std::vector<double> values{3.0, 2.0, 1.0};
    // A dimension of 200 exceeds the three values, so all three are kept and the kept share is 100
    // %.
    auto all = energyKept(values, 200);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->kept, 3);
    EXPECT_DOUBLE_EQ(all->percentKept, 100.0);
    EXPECT_EQ(energyKept(values, 1)->dimensionFor99, 3);
    // Energies of 100 and 0.25 make a total of 100.25, and 100 / 100.25 is about 99.75 %, so one
    // value already reaches 99 %.
    EXPECT_EQ(energyKept(std::vector<double>{10.0, 0.5}, 1)->dimensionFor99, 1);
    // A zero dimension, an empty list and a zero total energy are all refused.
    EXPECT_FALSE(energyKept(values, 0));
    EXPECT_FALSE(energyKept(std::vector<double>{}, 1));
    EXPECT_FALSE(energyKept(std::vector<double>{0.0, 0.0}, 1));
}

class SingularFile : public ScratchTest {};

TEST_F(SingularFile, WideValuesThatTouchTheirNeighbourAreToldApart) {
    // The fields in "1.0000100000.0000" touch each other; the test expects them to be read as 1.0
    // and 100000.0.
    writeText(scratch("s.txt"), "123456.7890    1.0000100000.0000    0.0000");
    auto values = readSingularValues(scratch("s.txt"));
    ASSERT_TRUE(values) << values.error();
    EXPECT_EQ(*values, (std::vector<double>{123456.789, 1.0, 100000.0, 0.0}));
    writeText(scratch("bad.txt"), "    1.0000  abc");
    auto bad = readSingularValues(scratch("bad.txt"));
    ASSERT_FALSE(bad);
    // The error must quote the token that failed to parse.
    EXPECT_NE(bad.error().find("\"abc\""), std::string::npos);
}

}  // namespace
}  // namespace tarnova::klt
