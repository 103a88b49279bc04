#include <gtest/gtest.h>

#include "tests/support/scratch.h"

namespace tarnova {
namespace {

using testing::readText;

class ExampleData : public testing::ScratchTest {};

// The example files are kept with the sources; the generator must still make
// exactly them, so that anyone can trust and rebuild them.
TEST_F(ExampleData, GeneratorReproducesTheKeptFilesByteForByte) {
    auto run = testing::runProgram("makeexamples", scratch_);
    ASSERT_EQ(run.status, 0) << run.errors;
    for (const char* name : {"regression.tra", "regression.tes", "twoclass.tra", "twoclass.tes",
                             "clusters.tra", "series.txt"}) {
        std::string kept = readText(std::filesystem::path(TARNOVA_EXAMPLES_DIR) / name);
        EXPECT_FALSE(kept.empty()) << name;
        EXPECT_EQ(readText(scratch(name)), kept) << name;
    }
}

}  // namespace
}  // namespace tarnova
