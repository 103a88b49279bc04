/*
 * Tests LinearSolver::solve on three kinds of system. A zero system must return the solver's
 * starting weights unchanged and print one zero-denominator line per division. Each solve must
 * begin from the same weights, whatever was solved before it. On a symmetric positive definite
 * system, the result must agree with plain elimination to within 1e-10.
 */
#include "pln/solver.h"

#include <gtest/gtest.h>

#include "common/random.h"
#include "pln/toolsupport.h"
#include "tests/pln/pln_fixtures.h"

namespace tarnova::pln {
namespace {

using testing::eliminate;
using testing::occurrences;

// Rebuilds the expected starting point as n + 1 Gaussian draws, since the loop runs from 0 to n
// inclusive, taken from a freshly made plnGenerator.
std::vector<double> startingWeights(int n) {
    UniformGenerator uniform = plnGenerator();
    std::vector<double> v;
    for (int j = 0; j <= n; ++j) v.push_back(gaussian(uniform, 0.0, 0.01, kStoredTwoPi));
    return v;
}

TEST(PlnSolver, ZeroSystemReturnsTheStartingWeightsAndCountsItsZeroDenominators) {
    const int n = 3;
    // For n = 3 the system has n + 1 = 4 unknowns, so R holds 16 values and c holds 4.
    std::vector<double> R(16, 0.0), c(4, 0.0);
    LinearSolver solver(n, consoleSolverNotes());
    ::testing::internal::CaptureStdout();
    auto v = solver.solve(R, c);
    std::string console = ::testing::internal::GetCapturedStdout();

    EXPECT_EQ(std::vector<double>(v.begin(), v.end()), startingWeights(n));
    // Each of the two passes: every iteration divides by a zero curvature; all but
    // the first (which starts from 1.0) by a zero previous gradient.
    EXPECT_EQ(occurrences(console, "b2denominator = 0.0 . ...\n"), size_t(2 * (n + 2)));
    // With n = 3 this expects 8 b1 lines against 10 b2 lines, because the first iteration of each
    // pass skips the b1 division.
    EXPECT_EQ(occurrences(console, "b1denominator = 0.0 . ...\n"), size_t(2 * (n + 1)));
}

TEST(PlnSolver, EverySolveStartsFromTheSameWeights) {
    const int n = 2;
    std::vector<double> zero(9, 0.0), none(3, 0.0);
    // R is symmetric and diagonally dominant.
    std::vector<double> R = {4, 1, 0, 1, 3, 1, 0, 1, 2}, c = {1, 2, 3};
    LinearSolver solver(n);
    ::testing::internal::CaptureStdout();
    auto start = solver.solve(zero, none);
    std::vector<double> first(start.begin(), start.end());
    (void)solver.solve(R, c);
    auto again = solver.solve(zero, none);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(first, std::vector<double>(again.begin(), again.end()));
}

TEST(PlnSolver, MatchesAnIndependentSolveOnAWellConditionedSystem) {
    // R = B'B + I from a fixed B: symmetric, positive definite, modest condition.
    const int n = 5;
    const size_t size = n + 1;
    // Fixed seeds make B and c the same on every run.
    UniformGenerator uniform(7, 11, 13);
    std::vector<double> B(size * size);
    for (double& b : B) b = uniform.next() - 0.5;
    std::vector<double> R(size * size, 0.0), c(size);
    for (size_t i = 0; i < size; ++i) {
        for (size_t j = 0; j < size; ++j) {
            // Adds B[k][i]·B[k][j] over k, which gives (B'B)[i][j].
            for (size_t k = 0; k < size; ++k) R[i * size + j] += B[k * size + i] * B[k * size + j];
        }
        R[i * size + i] += 1.0;
        c[i] = uniform.next() * 4.0 - 2.0;
    }
    LinearSolver solver(n);
    auto v = solver.solve(R, c);
    auto expected = eliminate(R, c);
    for (size_t j = 0; j < size; ++j) EXPECT_NEAR(v[j], expected[j], 1e-10) << j;
}

}  // namespace
}  // namespace tarnova::pln
