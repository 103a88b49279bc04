// centroids (k-means, in turns with a partner playing the front end) and
// nearcenter (classification by the nearest center).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "tests/cluster/partner.h"
#include "tests/support/scratch.h"

namespace tarnova {
namespace {

using testing::Exchange;
using testing::FrontEndPartner;
using testing::linesOf;
using testing::numbersOf;
using testing::readText;
using testing::ScratchTest;
using testing::writeText;
namespace fs = std::filesystem;

// Fixture that runs the centroids tool against a FrontEndPartner reading resultkmse.txt as the
// error file and resultkmean1.txt as the coordinates file at each turn; writeBlobs gives it data
// whose centers are known exactly.
class Centroids : public ScratchTest {
  protected:
    // Three blobs of 20 vectors each, symmetric about their centers, plus a
    // fourth value that is not clustered.
    void writeBlobs() {
        const double blob[3][2] = {{0, 0}, {10, 10}, {-10, 10}};
        // Offsets come in cancelling pairs, e.g. {1, 0.2} and {-1, -0.2}, so each blob's values
        // average to its center; the exact comparison of found centers later relies on this.
        const double offsets[][2] = {{0.5, 0},     {-0.5, 0},   {0, 0.5},    {0, -0.5}, {0.3, 0.3},
                                     {-0.3, -0.3}, {0.3, -0.3}, {-0.3, 0.3}, {1, 0.2},  {-1, -0.2}};
        std::string text;
        // Ten offsets over three blobs, written twice, give 20 vectors per blob and 60 lines; each
        // offset is written for all three blobs before the next one.
        for (int copy = 0; copy < 2; ++copy)
            for (const auto& o : offsets)
                for (const auto& b : blob) {
                    char line[96];
                    // The constant third column is read but never clustered, since the job
                    // announces 3 columns of which 2 are clustered; %g keeps short forms such as
                    // "-9.5".
                    std::snprintf(line, sizeof line, "%g %g 7\n", b[0] + o[0], b[1] + o[1]);
                    text += line;
                }
        writeText(scratch("blobs.txt"), text);
    }

    // The job goes into temp.txt, which the tool reads at start; the returned Exchange holds every
    // turn's snapshots plus the tool's status and streams.
    Exchange run(const std::string& job) {
        writeText(scratch("temp.txt"), job);
        FrontEndPartner partner(scratch_, "resultkmse.txt", "resultkmean1.txt");
        return partner.run("centroids");
    }
};

TEST_F(Centroids, FindsThreeSeparatedBlobsWithAnErrorThatNeverGrows) {
    writeBlobs();
    std::string job = "\"";  // the path as text in quotes, the numbers bare
    job += scratch("blobs.txt").string();
    // After the quoted path: 3 columns in the file, 2 clustered, 3 clusters, 6 iterations; each
    // iteration is one hand-over.
    job += "\"\n3\n2\n3\n6\n";
    Exchange exchange = run(job);
    ASSERT_EQ(exchange.run.status, 0) << exchange.run.errors;
    EXPECT_TRUE(exchange.finished);
    EXPECT_EQ(exchange.handOvers, 6);
    EXPECT_EQ(readText(scratch("flag.txt")), "-1");

    // Starting at infinity lets the first error pass; every later one must not exceed the one
    // before, and all stay positive because the blobs have spread.
    double previous = INFINITY;
    for (const std::string& mse : exchange.mse) {
        const double value = std::strtod(mse.c_str(), nullptr);
        EXPECT_GT(value, 0.0);
        EXPECT_LE(value, previous);
        previous = value;
    }
    // Two lines per center, so 3 centers give 6.
    for (const std::string& plot : exchange.plot) EXPECT_EQ(linesOf(plot).size(), 6u);

    // Centers file layout: data path, then 3, 2 and 3 on separate lines, the algorithm marker, and
    // one line per center.
    const auto wts = linesOf(readText(scratch("centroidscenter.wts")));
    ASSERT_EQ(wts.size(), 8u);
    EXPECT_EQ(wts[0], scratch("blobs.txt").string());
    EXPECT_EQ(wts[1] + wts[2] + wts[3], "323");
    EXPECT_EQ(wts[4], "Clustering_Algorithm_is_KMEANS");
    std::vector<std::vector<double>> found;
    for (size_t k = 5; k < 8; ++k) found.push_back(numbersOf(wts[k]));
    // The test does not fix the order of the found centers, so both lists are compared sorted;
    // vector ordering is lexicographic, so {-10, 10} comes first.
    std::sort(found.begin(), found.end());
    const std::vector<std::vector<double>> blobs{{-10, 10}, {0, 0}, {10, 10}};
    EXPECT_EQ(found, blobs);

    const std::string report = readText(scratch("resultclust.txt"));
    EXPECT_NE(report.find("Iteration\tMSE\n1\t"), std::string::npos) << report;
    // Each blob holds 20 vectors, so a cluster size of 20 is expected in the report's table.
    EXPECT_NE(report.find("\t20\t"), std::string::npos) << report;

    // Fixed seeds: the same job gives the same files.
    const std::string centers = readText(scratch("centroidscenter.wts"));
    // Same job again: both files must match byte for byte, which needs fixed generator seeds.
    ASSERT_EQ(run(job).run.status, 0);
    EXPECT_EQ(readText(scratch("centroidscenter.wts")), centers);
    EXPECT_EQ(readText(scratch("resultclust.txt")), report);
}

TEST_F(Centroids, RefusesToStartWithAnErrorOfZero) {
    writeText(scratch("two.txt"), "1 1\n2 2\n1 1\n2 2\n");
    // Bare job: 2 columns, both clustered, 2 clusters, 3 iterations; over two distinct vectors the
    // starting error comes out as 0 and the tool refuses.
    writeText(scratch("temp.txt"), scratch("two.txt").string() + " 2 2 2 3");
    // Flag set to 1 first, so an unchanged flag afterwards shows no turn was taken and no end was
    // marked.
    writeText(scratch("flag.txt"), "1");
    auto result = runInScratch("centroids");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("error is 0"), std::string::npos) << result.errors;
    EXPECT_EQ(readText(scratch("flag.txt")), "1");

    // Three clusters over only two distinct vectors is refused with that count.
    writeText(scratch("temp.txt"), scratch("two.txt").string() + " 2 2 3 3");
    result = runInScratch("centroids");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("only 2 distinct vectors"), std::string::npos) << result.errors;
}

// Builds a centers file in the layout centroids writes (quoted data path, 3 columns, 2 clustered,
// 3 clusters, marker, then one line per center) and points temp.txt at it.
class Nearcenter : public ScratchTest {
  protected:
    void writeCenters(const std::string& marker, const std::string& values = "0 0\n2 0\n4 0\n") {
        std::string text = "\"";
        text += scratch("vectors.txt").string();
        text += "\"\n3\n2\n3\n" + marker + "\n" + values;
        writeText(scratch("centers.wts"), text);
        writeText(scratch("temp.txt"), scratch("centers.wts").string());
    }
};

TEST_F(Nearcenter, AssignsEachVectorToItsNearestCenterTiesToTheLowerNumber) {
    // Third values are skipped; (3, 0) is as near to center 2 as to center 3.
    writeText(scratch("vectors.txt"), "3 0 99\n0 0 -1\n4 0 5\n2 0 0\n-1000 2000 1\n1 0 1\n");
    // Only the file name is kept; each clustered value is printed ten wide with four decimals,
    // followed by the center number counted from 1.
    const std::string expected =
        "vectors.txt\n"
        "Total No of Columns is 3\n"
        "No of Columns to be Clustered is 2\n"
        "No of Clusters is 3\n"
        "Clustering_Algorithm_is_Classifying_Vectors\n"
        "Actual Input \t Members \n"
        "    3.0000\t    0.0000\t2\n"
        "    0.0000\t    0.0000\t1\n"
        "    4.0000\t    0.0000\t3\n"
        "    2.0000\t    0.0000\t2\n"
        "-1000.0000\t 2000.0000\t1\n"
        "    1.0000\t    0.0000\t1\n";
    // The marker line does not change the classification; this tool leaves "-1 " with a trailing
    // blank in the flag file.
    for (const char* marker : {"Clustering_Algorithm_is_mapgroupING", "Some_Other_Clustering"}) {
        writeCenters(marker);
        auto run = runInScratch("nearcenter");
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(readText(scratch("resultclass.txt")), expected) << marker;
        EXPECT_EQ(readText(scratch("flag.txt")), "-1 ");
    }
}

TEST_F(Nearcenter, RefusesShortCenterFilesAndMissingVectors) {
    writeText(scratch("vectors.txt"), "1 2 3\n");
    // The third center has one value, so the file holds 5 of the 3 × 2 = 6 numbers announced.
    writeCenters("marker", "0 0\n2 0\n4\n");
    auto run = runInScratch("nearcenter");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("shorter than its header announces: it holds 5 of the 6"),
              std::string::npos)
        << run.errors;
    // A refused run creates no flag file.
    EXPECT_FALSE(fs::exists(scratch("flag.txt")));

    fs::remove(scratch("vectors.txt"));
    writeCenters("marker");
    run = runInScratch("nearcenter");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("vectors.txt"), std::string::npos) << run.errors;
    EXPECT_FALSE(fs::exists(scratch("flag.txt")));
}

TEST_F(Nearcenter, ClassifiesWithTheCentersThatCentroidsWrites) {
    std::string text;
    // Values 0 to 5 and 106 to 111 form two well-separated groups; the job is 1 column, 1
    // clustered, 2 clusters, 4 iterations.
    for (int p = 0; p < 12; ++p) text += std::to_string(p < 6 ? p : 100 + p) + "\n";
    writeText(scratch("line.txt"), text);
    writeText(scratch("temp.txt"), scratch("line.txt").string() + " 1 1 2 4");
    FrontEndPartner partner(scratch_, "resultkmse.txt", "resultkmean1.txt");
    ASSERT_EQ(partner.run("centroids").run.status, 0);

    // The centers file centroids just wrote is fed straight to nearcenter.
    writeText(scratch("temp.txt"), scratch("centroidscenter.wts").string());
    auto run = runInScratch("nearcenter");
    ASSERT_EQ(run.status, 0) << run.errors;
    auto lines = linesOf(readText(scratch("resultclass.txt")));
    // Six header lines plus twelve vectors.
    ASSERT_EQ(lines.size(), 18u);
    // The center number is the text after the last tab; the first six vectors must share one
    // number and the last six the other.
    const std::string low = lines[6].substr(lines[6].rfind('\t') + 1);
    const std::string high = lines[17].substr(lines[17].rfind('\t') + 1);
    EXPECT_NE(low, high);
    for (size_t l = 6; l < 18; ++l)
        EXPECT_EQ(lines[l].substr(lines[l].rfind('\t') + 1), l < 12 ? low : high) << lines[l];
}

}  // namespace
}  // namespace tarnova
