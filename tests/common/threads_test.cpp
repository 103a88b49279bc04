#include "common/threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace tarnova {
namespace {

// Every index of a range belongs to exactly one part, the parts in order, for
// every way of weighing the indices and any number of parts.
TEST(Threads, PartsCoverTheRangeOnceInOrder) {
    for (RangeCost cost : {RangeCost::Even, RangeCost::LowerTriangle, RangeCost::UpperTriangle}) {
        for (size_t count : {1u, 2u, 7u, 31u, 1771u}) {
            for (size_t parts : {1u, 2u, 3u, 16u, 40u}) {
                SCOPED_TRACE(::testing::Message() << "count " << count << ", parts " << parts);
                size_t expected = 0;
                for (size_t part = 0; part < parts; ++part) {
                    auto [begin, end] = rangeOfPart(part, parts, count, cost);
                    EXPECT_EQ(begin, expected);
                    EXPECT_LE(begin, end);
                    expected = end;
                }
                EXPECT_EQ(expected, count);
            }
        }
    }
}

// A triangle's rows are cut so that the parts hold about the same elements.
TEST(Threads, TriangleRowsAreSharedByTheirLengths) {
    const size_t n = 1000;
    auto [begin, end] = rangeOfPart(0, 2, n, RangeCost::LowerTriangle);
    EXPECT_EQ(begin, 0u);
    EXPECT_NEAR(double(end), n / 1.41421356, 2.0);  // half the elements in the first 71 %
    auto upper = rangeOfPart(0, 2, n, RangeCost::UpperTriangle);
    EXPECT_NEAR(double(upper.second), n - n / 1.41421356, 2.0);
}

// Each part runs once, whoever runs it; a call from inside a part runs its own
// parts on the calling thread instead of waiting for the busy pool.
TEST(Threads, EveryPartRunsOnceAndNestedCallsFinish) {
    for (size_t parts : {1u, 2u, 5u, 64u}) {
        std::vector<std::atomic<int>> runs(parts);
        std::vector<std::atomic<int>> inner(parts * 3);
        runParts(parts, [&](size_t part) {
            ++runs[part];
            runParts(3, [&](size_t sub) { ++inner[part * 3 + sub]; });
        });
        for (auto& count : runs) EXPECT_EQ(count.load(), 1);
        for (auto& count : inner) EXPECT_EQ(count.load(), 1);
    }
    std::vector<int> seen(100, 0);
    forEachRange(100, 1, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) ++seen[i];
    });
    for (int count : seen) EXPECT_EQ(count, 1);
}

TEST(Threads, ALimitCapsTheCountAndZeroLiftsIt) {
    const size_t all = threadCount();
    EXPECT_GE(all, 1u);
    limitThreads(1);
    EXPECT_EQ(threadCount(), 1u);
    limitThreads(0);
    EXPECT_EQ(threadCount(), all);
}

}  // namespace
}  // namespace tarnova
