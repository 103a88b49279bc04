/*
 * Checks that PatternStore gives the same patterns whether it is backed by a file or by memory,
 * read in blocks, by index or through a next() cursor. It also checks that a file cut short in the
 * middle of a pass fails with a message naming the store and its path. Last, it checks that
 * PatternArray over in-memory doubles yields what PatternReader parses from the same numbers
 * written as text, under each Conversion. The tests work in the scratch directory that ScratchTest
 * provides. The file store is compared byte for byte with the appended doubles, so it holds raw
 * native doubles and no header.
 */
#include "common/patternstore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/patterns.h"
#include "common/patternsource.h"
#include "tests/support/scratch.h"

namespace tarnova {
namespace {

using testing::ScratchTest;
using testing::writeText;

// Patterns of K = 3 with values that show where each came from.
std::vector<double> numbered(size_t patterns) {
    // Each pattern p contributes p, p + 0.25 and -p/3, so pattern 2 is {2, 2.25, -0.666...}, and a
    // value out of place in a block shows which pattern it came from.
    std::vector<double> values;
    for (size_t p = 0; p < patterns; ++p)
        for (double v : {double(p), double(p) + 0.25, -double(p) / 3.0}) values.push_back(v);
    return values;
}

class PatternStoreTest : public ScratchTest {};

// A block holds 1 MiB of patterns: 43690 of K = 3, so 100000 patterns span three
// blocks and the last one is partial.
TEST_F(PatternStoreTest, FileAndMemoryDeliverTheSameBlocksAndTheFileHoldsRawDoubles) {
    const size_t P = 100000, K = 3;
    const std::vector<double> values = numbered(P);
    auto file = PatternStore::create(scratch("store.tmp"), K, "the test store");
    ASSERT_TRUE(file.ok()) << file.error();
    PatternStore memory = PatternStore::inMemory(K, "the test store");
    for (size_t p = 0; p < P; ++p) {
        ASSERT_TRUE(file->append(std::span(values).subspan(p * K, K)).ok());
        ASSERT_TRUE(memory.append(std::span(values).subspan(p * K, K)).ok());
    }
    // Both stores took the same appends in the same order, so every check below runs on each of
    // them and must give the same result.
    for (PatternStore* store : {&*file, &memory}) {
        std::vector<size_t> blocks;
        std::vector<double> seen;
        ASSERT_TRUE(store
                        ->forEachBlock([&](const double* first, size_t count) {
                            blocks.push_back(count);
                            // count is in patterns, so the block spans count * K doubles starting
                            // at first.
                            seen.insert(seen.end(), first, first + count * K);
                        })
                        .ok());
        // 43690 * 2 = 87380, which leaves 100000 - 87380 = 12620 patterns for the last, partial
        // block.
        EXPECT_EQ(blocks, (std::vector<size_t>{43690, 43690, 12620}));
        EXPECT_EQ(seen, values);
        // Index 54321 lies in the second block (43690 <= 54321 < 87380), so random access must
        // find a pattern past the first block.
        auto pattern = store->patternAt(54321);
        ASSERT_TRUE(pattern.ok());
        EXPECT_EQ(*pattern,
                  std::vector<double>(values.begin() + 54321 * K, values.begin() + 54322 * K));
        // rewind restarts the cursor after the block pass and patternAt, so next() must count all
        // P patterns from the start.
        ASSERT_TRUE(store->rewind().ok());
        size_t count = 0;
        while (store->next()) ++count;
        EXPECT_EQ(count, P);
        EXPECT_FALSE(store->failed());
    }
    const std::string raw = testing::readText(scratch("store.tmp"));
    // The file must be exactly P * K * sizeof(double) bytes, 100000 * 3 * 8 = 2,400,000, and
    // memcmp shows the doubles are stored unconverted.
    ASSERT_EQ(raw.size(), P * K * sizeof(double));
    EXPECT_EQ(std::memcmp(raw.data(), values.data(), raw.size()), 0);
}

TEST_F(PatternStoreTest, AFileCutShortDuringAPassIsAnErrorNamingIt) {
    auto store = PatternStore::create(scratch("store.tmp"), 2, "the test store");
    ASSERT_TRUE(store.ok());
    for (double p = 0; p < 10; ++p) ASSERT_TRUE(store->append(std::vector<double>{p, p}).ok());
    // The store is finished before the file is cut to 5 patterns of 2 doubles, 80 bytes, which is
    // half of what the store recorded.
    ASSERT_TRUE(store->finishWriting().ok());
    std::filesystem::resize_file(scratch("store.tmp"), 5 * 2 * sizeof(double));
    // The pass expects 10 patterns but finds only 5, so it must fail, and its message must hold
    // the description, a space and the path.
    auto pass = store->forEachPattern([](const double*) {});
    ASSERT_FALSE(pass.ok());
    EXPECT_NE(pass.error().find("the test store " + scratch("store.tmp").string()),
              std::string::npos)
        << pass.error();
    // The cursor sees the same shortfall differently: next() simply stops, and only failed() tells
    // this early end from a normal one.
    ASSERT_TRUE(store->rewind().ok());
    while (store->next()) {
    }
    EXPECT_TRUE(store->failed());
}

TEST_F(PatternStoreTest, AnArrayDeliversWhatTheReaderReadsFromTheSameNumbers) {
    // The text writes the last value as 0.33333333333333331483, which parses to the same double as
    // 1.0 / 3.0, so the reader and the array start from identical numbers.
    const std::vector<double> values = {0.1, -2.5, 1e-3, 7.0, 0.3, 1.0 / 3.0};
    writeText(scratch("data.tra"), "0.1 -2.5 1e-3\n7 0.3 0.33333333333333331483\n");
    // PatternArray is given the same Conversion as the reader, so each mode must produce equal
    // values from both sources.
    for (Conversion conversion : {Conversion::Double, Conversion::Single}) {
        auto reader = PatternReader::open(scratch("data.tra"), 3, conversion);
        ASSERT_TRUE(reader.ok());
        PatternArray array(values.data(), 2, 3, conversion, "X");
        for (PatternSource* source :
             {static_cast<PatternSource*>(&*reader), static_cast<PatternSource*>(&array)}) {
            ASSERT_TRUE(source->rewind().ok());
        }
        std::vector<double> fromFile(3), fromArray(3);
        std::vector<float> singleFromFile(3), singleFromArray(3);
        for (int p = 0; p < 2; ++p) {
            ASSERT_TRUE(reader->next(std::span<double>(fromFile)));
            ASSERT_TRUE(array.next(std::span<double>(fromArray)));
            EXPECT_EQ(fromFile, fromArray) << int(conversion) << " pattern " << p;
        }
        // A third next() fails because the array holds exactly 2 patterns, and patternsRead counts
        // only the 2 successful reads.
        EXPECT_FALSE(array.next(std::span<double>(fromArray)));
        EXPECT_EQ(array.patternsRead(), 2u);
        ASSERT_TRUE(reader->rewind().ok());
        ASSERT_TRUE(array.rewind().ok());
        // After both are rewound, the float overload of next() is compared as well, on the first
        // pattern only.
        ASSERT_TRUE(reader->next(std::span<float>(singleFromFile)));
        ASSERT_TRUE(array.next(std::span<float>(singleFromArray)));
        EXPECT_EQ(singleFromFile, singleFromArray);
    }
}

}  // namespace
}  // namespace tarnova
