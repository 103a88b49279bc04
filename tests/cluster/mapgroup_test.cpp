// mapgroup run end to end against a partner that plays the front end's side of
// the flag-file turns.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "cluster/centers.h"
#include "cluster/som.h"
#include "cluster/turns.h"
#include "common/random.h"
#include "tests/cluster/partner.h"
#include "tests/support/scratch.h"

namespace tarnova {
namespace {

using testing::Exchange;
using testing::FrontEndPartner;
using testing::linesOf;
using testing::readText;
using testing::ScratchTest;
using testing::writeText;
namespace fs = std::filesystem;

// Fixture running mapgroup with the partner reading resultfordisplay1.txt (error) and
// resultfordisplay2.txt (coordinates) each turn, and failing if anything was published early.
class Mapgroup : public ScratchTest {
  protected:
    // Two groups in the first two elements; a third element that changes with
    // `extra` and must never matter.
    std::string writeGroups(double extra = 0.0) {
        std::string text;
        for (int p = 0; p < 40; ++p) {
            // Parity splits the vectors into two groups of 20 around x = ±5 and y = ±1, with
            // spreads of at most 0.6 and 0.2.
            const double x = (p % 2 ? 5.0 : -5.0) + 0.1 * (p % 7);
            const double y = (p % 2 ? 1.0 : -1.0) + 0.05 * (p % 5);
            char line[96];
            // Only the third column depends on extra, and the job clusters only the first two
            // columns.
            std::snprintf(line, sizeof line, "%.2f %.2f %.3f\n", x, y, extra * (p % 11));
            text += line;
        }
        writeText(scratch("data.txt"), text);
        return scratch("data.txt").string();
    }

    Exchange run(const std::string& job, bool acknowledgeFirst = true) {
        writeText(scratch("temp.txt"), job);
        FrontEndPartner partner(scratch_, "resultfordisplay1.txt", "resultfordisplay2.txt");
        Exchange exchange = partner.run("mapgroup", acknowledgeFirst);
        // This can only become true when acknowledgeFirst is false.
        EXPECT_FALSE(partner.publishedTooEarly());
        return exchange;
    }

    std::vector<std::string> centerLines() {
        auto lines = linesOf(readText(scratch("SomClust.wts")));
        // Center lines follow the five header lines.
        return std::vector<std::string>(lines.begin() + 5, lines.end());
    }
};

TEST_F(Mapgroup, TakesOneTurnPerIterationAndEndsWithTheCenterFile) {
    const std::string data = writeGroups();
    // The flag starts at 0, so the tool must publish nothing until the partner's first 1. The job
    // is 3 columns, 2 clustered, 4 centers, 3 iterations.
    Exchange exchange = run("\"" + data + "\"\n3\n2\n4\n3\n", false);
    ASSERT_EQ(exchange.run.status, 0) << exchange.run.errors;
    EXPECT_TRUE(exchange.finished);
    EXPECT_EQ(exchange.handOvers, 3);
    EXPECT_EQ(readText(scratch("flag.txt")), "-1");
    // Only the presence of these texts on standard output is checked, spacing of the rank
    // included.
    EXPECT_NE(exchange.run.output.find("The rank =   2"), std::string::npos) << exchange.run.output;
    EXPECT_NE(exchange.run.output.find("totalnerror:"), std::string::npos);

    // resultfordisplay3.txt holds one line per iteration, and the value after its last space must
    // equal the error file read at that turn, newline included.
    const auto log = linesOf(readText(scratch("resultfordisplay3.txt")));
    ASSERT_EQ(log.size(), 3u);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(log[s].rfind("Error in " + std::to_string(s + 1) + " Iteration is ", 0), 0u)
            << log[s];
        // Each turn published that iteration's error.
        const std::string value = log[s].substr(log[s].rfind(' ') + 1);
        EXPECT_EQ(exchange.mse[s], value + "\n");
        // Two lines per center: 4 centers give 8.
        EXPECT_EQ(linesOf(exchange.plot[s]).size(), 8u);
    }
    const auto wts = linesOf(readText(scratch("SomClust.wts")));
    ASSERT_EQ(wts.size(), 9u);
    EXPECT_EQ(wts[0], data);
    EXPECT_EQ(wts[1], "3");
    EXPECT_EQ(wts[2], "2");
    EXPECT_EQ(wts[3], "4");
    EXPECT_EQ(wts[4], "Clustering_Algorithm_is_mapgroupING");
    for (size_t k = 5; k < 9; ++k) {
        // Each element is written followed by a tab, so two elements give two tabs and a trailing
        // tab.
        EXPECT_EQ(std::count(wts[k].begin(), wts[k].end(), '\t'), 2) << wts[k];
        EXPECT_EQ(wts[k].back(), '\t');
    }
    EXPECT_TRUE(fs::exists(scratch("tempfile.tmp")));
    // The scratch copy keeps all three columns as doubles: 40 × 3 × 8 = 960 bytes.
    EXPECT_EQ(fs::file_size(scratch("tempfile.tmp")), 40u * 3u * sizeof(double));
}

TEST_F(Mapgroup, OneCenterFollowsEveryVectorWithTheDecayingRate) {
    // Oracle: the single center, replayed here from the same draws and schedule.
    const double xs[][2] = {{1, 2}, {3, -1}, {0.5, 0.5}, {-2, 4}, {2, 2}};
    std::string text;
    for (auto& x : xs) text += std::to_string(x[0]) + " " + std::to_string(x[1]) + "\n";
    writeText(scratch("data.txt"), text);
    // Bare path, 2 columns, both clustered, 1 center, 2 iterations.
    Exchange exchange = run(scratch("data.txt").string() + " 2 2 1 2");
    ASSERT_EQ(exchange.run.status, 0) << exchange.run.errors;
    EXPECT_EQ(exchange.handOvers, 2);

    const size_t P = 5;
    // Per-element mean and population standard deviation, which place the starting center.
    double mean[2] = {}, squares[2] = {};
    for (auto& x : xs)
        for (int a = 0; a < 2; ++a) mean[a] += x[a], squares[a] += x[a] * x[a];
    UniformGenerator uniform = trainingGenerator();
    double w[2];
    for (int a = 0; a < 2; ++a) {
        mean[a] /= P;
        const double sd = std::sqrt(squares[a] / P - mean[a] * mean[a]);
        // The start is a standard deviate from the training generator, scaled by sd and shifted by
        // the mean.
        w[a] = gaussian(uniform, 0.0, 1.0, kFullTwoPi) * sd + mean[a];
    }
    // size_t division: 10 / 3 gives 3, not 3.33.
    const double rateSteps = double((P * 2) / 3);  // 3: an integer division
    // t counts vectors over both iterations, 0 to 9; with a single center every vector moves it,
    // whatever the radius.
    for (size_t t = 0; t < 2 * P; ++t) {
        const double eta = 0.04 * std::exp(-double(t) / rateSteps);
        for (int a = 0; a < 2; ++a) w[a] = w[a] + (xs[t % P][a] - w[a]) * eta;
    }
    char expected[64];
    // Six decimals then a tab per element, as the center lines are written.
    std::snprintf(expected, sizeof expected, "%f\t%f\t", w[0], w[1]);
    EXPECT_EQ(centerLines(), std::vector<std::string>{expected});
    // The last turn's plot holds two lines for the one center.
    EXPECT_EQ(linesOf(exchange.plot[1]).size(), 2u);
}

TEST_F(Mapgroup, ExtraValuesNeverMatterAndRunsRepeatByteForByte) {
    const std::string job = writeGroups(0.0) + " 3 2 5 2";
    ASSERT_EQ(run(job).run.status, 0);
    const std::string first = readText(scratch("SomClust.wts"));
    ASSERT_EQ(run(job).run.status, 0);
    EXPECT_EQ(readText(scratch("SomClust.wts")), first);
    // Rewriting the unclustered column with nonzero values must leave the centers file
    // byte-identical.
    writeGroups(123.456);
    ASSERT_EQ(run(job).run.status, 0);
    EXPECT_EQ(readText(scratch("SomClust.wts")), first);
}

TEST_F(Mapgroup, OneElementPlotsAlongTheFirstAxisOnly) {
    // One element, 2 centers, 1 iteration: each center's second plot line stays 0.
    writeText(scratch("data.txt"), "1\n2\n3\n10\n11\n12\n");
    Exchange exchange = run(scratch("data.txt").string() + " 1 1 2 1");
    ASSERT_EQ(exchange.run.status, 0) << exchange.run.errors;
    const auto plot = linesOf(exchange.plot.at(0));
    ASSERT_EQ(plot.size(), 4u);
    EXPECT_EQ(plot[1], "0.000000");
    EXPECT_EQ(plot[3], "0.000000");
}

TEST_F(Mapgroup, BadJobsStopBeforeAnyTurn) {
    const std::string data = writeGroups();
    writeText(scratch("short.txt"), "1 2 3\n4 5\n");
    writeText(scratch("empty.txt"), "");
    // Cases: more clustered columns than columns, zero clusters, zero iterations, an empty file, a
    // last pattern of 2 numbers out of 3, and a missing data file.
    const struct {
        std::string job;
        const char* message;
    } cases[] = {
        {data + " 3 4 2 1", "more than the number of elements per vector"},
        {data + " 3 2 0 1", "number of clusters K"},
        {data + " 3 2 2 0", "number of iterations T"},
        {scratch("empty.txt").string() + " 3 2 2 1", "no complete pattern"},
        {scratch("short.txt").string() + " 3 2 2 1",
         "incomplete pattern: 2 number(s) after pattern 1"},
        {scratch("none.txt").string() + " 3 2 2 1", "none.txt"},
    };
    // Each case must exit with status 1, name its problem, and leave the pre-set flag at 1.
    for (const auto& c : cases) {
        writeText(scratch("temp.txt"), c.job);
        writeText(scratch("flag.txt"), "1");
        auto result = runInScratch("mapgroup");
        EXPECT_EQ(result.status, 1) << c.job;
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
        EXPECT_EQ(readText(scratch("flag.txt")), "1") << c.job;
    }
    // With no job file at all the tool also fails.
    fs::remove(scratch("temp.txt"));
    EXPECT_EQ(runInScratch("mapgroup").status, 1);
}

class Turns : public ScratchTest {};

TEST_F(Turns, AnEmptyOrZeroFlagKeepsTheToolWaitingUntilItsPatienceEnds) {
    // 60 ms patience keeps the failing waits short.
    const cluster::PartnerTurns turns(std::chrono::milliseconds(60));
    // "0", empty and unreadable flags are not a turn, so each wait ends in the no-answer error.
    for (const char* value : {"0", "", "garbage"}) {
        writeText(scratch("flag.txt"), value);
        auto waited = turns.awaitTurn();
        ASSERT_FALSE(waited) << value;
        EXPECT_NE(waited.error().find("No answer from the front end"), std::string::npos);
    }
    // Any nonzero integer counts as a turn, negative or padded with blanks.
    for (const char* value : {"1", "-2", " 1 "}) {
        writeText(scratch("flag.txt"), value);
        EXPECT_TRUE(turns.awaitTurn()) << value;
    }
    // handOver writes 0 and finish writes -1.
    ASSERT_TRUE(turns.handOver());
    EXPECT_EQ(readText(scratch("flag.txt")), "0");
    ASSERT_TRUE(turns.finish());
    EXPECT_EQ(readText(scratch("flag.txt")), "-1");
}

TEST(SomSchedule, UsesIntegerDivisionsAndNeverZero) {
    // For 100 and 3 the steps are 30 and 100; at t = 30 the radius has decayed from 3.25 by a
    // factor e.
    const auto schedule = cluster::somSchedule(100, 3);
    EXPECT_EQ(schedule.radiusSteps, 30.0);
    EXPECT_EQ(schedule.rateSteps, 100.0);
    EXPECT_DOUBLE_EQ(schedule.radius(30.0), 3.25 * std::exp(-1.0));
    // Inputs this small still give steps of 1, so the exponents never divide by zero.
    const auto tiny = cluster::somSchedule(2, 1);
    EXPECT_EQ(tiny.radiusSteps, 1.0);
    EXPECT_EQ(tiny.rateSteps, 1.0);
}

TEST(NearestCenter, TiesGoToTheLowerNumber) {
    cluster::Centers centers(3, 2);
    // Centers (9, 9), (0, 1) and (0, -1): the origin is at squared distance 1 from centers 1 and 2
    // counted from 0, so 1 wins with distance 1.0.
    const double values[] = {9, 9, 0, 1, 0, -1};
    std::copy(std::begin(values), std::end(values), centers.values.begin());
    const double x[] = {0.0, 0.0};
    EXPECT_EQ(cluster::nearestCenter(centers, x).first, 1u);
    EXPECT_EQ(cluster::nearestCenter(centers, x).second, 1.0);
}

}  // namespace
}  // namespace tarnova
