/*
 * Checks the sampling behind the cluster plot. samplePatternIndices picks at most 5000 pattern
 * indices, the same way on every call, spread from the first pattern to near the last.
 * sampleClusterData reads a data file through a working copy and returns the sampled points and
 * their vectors. nearestCenters and nearestInPlane colour the points by their closest center, and
 * clusterAxes fits the axes around the points and the centers.
 */
#include "frontend/plots/clustersample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "tests/support/scratch.h"

namespace tarnova::plots {
namespace {

TEST(ClusterSample, AtMostFiveThousandSpreadOverTheFileTheSameEachTime) {
    // The counts cover no patterns, counts below, at and just above the 5000 cap, and counts far
    // above it.
    for (size_t patterns : {0u, 1u, 4999u, 5000u, 5001u, 12345u, 1000000u}) {
        SCOPED_TRACE(patterns);
        std::vector<size_t> picked = samplePatternIndices(patterns);
        EXPECT_EQ(picked.size(), std::min<size_t>(patterns, 5000));
        EXPECT_EQ(picked, samplePatternIndices(patterns));
        if (picked.empty()) continue;
        EXPECT_EQ(picked.front(), 0u);
        EXPECT_LT(picked.back(), patterns);
        // The last pick lies within one stride of the end: for 12345 patterns the stride is 12345
        // / 5000 = 2, so the last index must be at least 12342.
        EXPECT_GE(picked.back() + patterns / 5000 + 1, patterns) << "reaches the end of the file";
        // Strictly increasing indices also rule out duplicates.
        for (size_t j = 1; j < picked.size(); ++j) ASSERT_GT(picked[j], picked[j - 1]);
    }
}

// Gives the file tests the scratch() paths of testing::ScratchTest.
class ClusterSampleFile : public testing::ScratchTest {};

// Three blobs in the plane: each sampled point belongs to its blob's center, and
// points lie in the plane the tools draw the centers in.
TEST_F(ClusterSampleFile, PointsShareTheCentersPlaneAndColourByNearestCenter) {
    const double blobs[3][2] = {{-5, 0}, {0, 6}, {7, -2}};
    std::string text;
    // Pattern p belongs to blob p % 3, so the expected nearest center of any pattern is its index
    // modulo 3.
    for (int p = 0; p < 9000; ++p) {
        const auto& c = blobs[p % 3];
        // The offsets stay under 0.017 and 0.013, tiny beside the distances between the blobs, so
        // no point strays towards another center.
        text += std::to_string(c[0] + 0.001 * (p % 17)) + " " +
                std::to_string(c[1] - 0.001 * (p % 13)) + " 9\n";
    }
    testing::writeText(scratch("blobs.tra"), text);
    cluster::ClusterJob job{scratch("blobs.tra").string(), 3, 2, 3, 1};
    auto sample = sampleClusterData(job, scratch("copy.bin"));
    ASSERT_TRUE(sample.ok()) << sample.error();
    // The working copy is written at the path given as the second argument and must be deleted
    // once sampling ends.
    EXPECT_FALSE(std::filesystem::exists(scratch("copy.bin"))) << "the working copy is gone";
    EXPECT_EQ(sample->patterns, 9000u);
    ASSERT_EQ(sample->points.size(), 5000u);
    // Each sampled point keeps its two coordinates: 5000 × 2 = 10000 values.
    ASSERT_EQ(sample->vectors.size(), 10000u);

    cluster::Centers centers(3, 2);
    for (size_t k = 0; k < 3; ++k) std::copy_n(blobs[k], 2, centers.center(k));
    const std::vector<size_t> nearest = nearestCenters(*sample, centers);
    const std::vector<size_t> picked = samplePatternIndices(9000);
    ASSERT_EQ(nearest.size(), 5000u);
    // The center chosen for sample s must be the blob its pattern picked[s] came from.
    for (size_t s = 0; s < nearest.size(); ++s) ASSERT_EQ(nearest[s], picked[s] % 3) << s;

    // Patterns 0, 221 and 442 (sample entries 0, 123, 246) lie exactly on the
    // three centers, so their points are where the tools draw the centers. With
    // D = 2 the plane is a turn of the data, so nearness in it is the same.
    ASSERT_EQ(picked[123], 221u);
    // 221 = 17 × 13, so both offsets vanish for patterns 221 and 442. Since 221 % 3 = 2 and 442 %
    // 3 = 1, entry 246 is blob 1 and entry 123 is blob 2, which is why they are listed in that
    // order below.
    ASSERT_EQ(picked[246], 442u);
    const std::vector<QPointF> centerPoints = {sample->points[0], sample->points[246],
                                               sample->points[123]};
    EXPECT_EQ(nearestInPlane(sample->points, centerPoints), nearest);
    // With no centers, the range comes from the points alone and must hold every one strictly
    // inside, not on an edge.
    ClusterAxes axes = clusterAxes(sample->points, {});
    for (const QPointF& p : sample->points) {
        EXPECT_GT(p.x(), axes.range.x.low);
        EXPECT_LT(p.x(), axes.range.x.high);
        EXPECT_GT(p.y(), axes.range.y.low);
        EXPECT_LT(p.y(), axes.range.y.high);
    }
    ASSERT_GE(axes.xTicks.size(), 2u);
    EXPECT_GE(axes.xTicks.front(), axes.range.x.low);
    EXPECT_LE(axes.xTicks.back(), axes.range.x.high);
}

// Centers from the tool's display file, wherever they lie: each on a finite
// pixel inside the picture, in the order of its coordinates.
TEST(ClusterAxes, CentersAnywhereLandInsideThePictureInOrder) {
    const std::vector<std::vector<QPointF>> cases = {
        {{1, 1}, {0, 0}, {0.5, 0.25}},
        {{3, -2}},
        {{2, 4}, {2, 0}},
        {{7, 7}, {7, 7}},
        {{1e308, -1e308}, {-1e308, 1e308}},
        {{4.9e-324, 1}, {0, 0}},
    };
    for (const auto& centers : cases) {
        SCOPED_TRACE(centers.front().x());
        const ClusterAxes axes = clusterAxes({}, centers);
        // The y map runs from pixel 300 down to 0, so larger values sit higher up, as on screen.
        const AxisMap x{axes.range.x, 0, 1000}, y{axes.range.y, 300, 0};
        for (const QPointF& a : centers) {
            const double ax = x.toPixel(a.x()), ay = y.toPixel(a.y());
            ASSERT_TRUE(std::isfinite(ax) && std::isfinite(ay));
            EXPECT_GT(ax, 0);
            EXPECT_LT(ax, 1000);
            EXPECT_GT(ay, 0);
            EXPECT_LT(ay, 300);
            for (const QPointF& b : centers) {
                // Distinct coordinates must keep distinct, ordered pixels, even 4.9e-324 against
                // 0, and even at the ends of the double range.
                if (a.x() > b.x()) {
                    EXPECT_GT(ax, x.toPixel(b.x()));
                }
                if (a.y() > b.y()) {
                    EXPECT_LT(ay, y.toPixel(b.y())) << "larger values higher up";
                }
            }
        }
        for (double t : axes.xTicks) EXPECT_TRUE(t >= axes.range.x.low && t <= axes.range.x.high);
    }
}

TEST(ClusterSample, NearestInThePlaneTiesToTheLowerCenter) {
    const std::vector<QPointF> centers = {{0, 0}, {2, 0}, {0, 2}};
    const std::vector<QPointF> points = {{1, 0}, {1.9, 0.1}, {0.1, 1.5}, {-3, -3}, {1, 1}};
    // (1, 0) is equally far from centers 0 and 1, and (1, 1) is √2 from all three, so both go to
    // center 0. (-3, -3) is plainly nearest to the origin.
    EXPECT_EQ(nearestInPlane(points, centers), (std::vector<size_t>{0, 1, 2, 0, 0}));
    // With no centers there is nothing to pick from, so the result is empty.
    EXPECT_TRUE(nearestInPlane(points, {}).empty());
}

}  // namespace
}  // namespace tarnova::plots
