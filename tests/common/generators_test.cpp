/*
 * Pins the shared random generators to fixed behaviour: the first uniform draws of each named seed
 * triple, the [0, 1) range over a long run, the Gaussian's values and its two-draw cost with
 * either angle factor, and the start-vector sequence.
 */
#include <gtest/gtest.h>

#include "common/random.h"

namespace tarnova {
namespace {

// Expected draws were worked out from the recurrences with an independent script
// (arbitrary-precision integers, truncating division written out by hand).
TEST(UniformGenerator, FirstDrawsMatchTheRecurrenceForEachSeedTriple) {
    // Each case pairs a generator from a named seed triple with its first four draws, compared
    // exactly.
    struct Case {
        UniformGenerator generator;
        double draws[4];
    } cases[] = {
        {trainingGenerator(),
         {0.12497514867411619, 0.12312829949261417, 0.6561183529424985, 0.339853733464631}},
        {plnGenerator(),
         {0.4580669766043186, 0.39672196934791715, 0.4448614134824298, 0.9104844781552854}},
    };
    for (auto& c : cases) {
        for (double expected : c.draws) EXPECT_EQ(c.generator.next(), expected);
    }
}

TEST(UniformGenerator, StaysInTheUnitIntervalOverALongRun) {
    UniformGenerator generator = trainingGenerator();
    for (int i = 0; i < 1000000; ++i) {
        double u = generator.next();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}

// The expected deviates are compared to within a few units in the last place, not exactly.
TEST(Gaussian, UsesTheCosineBranchWithEitherAngleFactor) {
    UniformGenerator full = trainingGenerator();
    EXPECT_DOUBLE_EQ(gaussian(full, 1.0, 2.0, kFullTwoPi), 3.8949490387442705);
    UniformGenerator stored = plnGenerator();
    EXPECT_DOUBLE_EQ(gaussian(stored, -1.0, 0.5, kStoredTwoPi), -1.656434551240168);
    // Each deviate costs exactly two draws.
    UniformGenerator reference = trainingGenerator();
    reference.next();
    reference.next();
    EXPECT_EQ(full.next(), reference.next());
}

TEST(StartVectorGenerator, FollowsTheThirtyTwoBitCongruence) {
    StartVectorGenerator generator;
    // The first five values must come out in this order.
    for (int expected : {41, 18467, 6334, 26500, 19169}) EXPECT_EQ(generator.next(), expected);
}

}  // namespace
}  // namespace tarnova
