/*
 * Tests the clustered linear modules against a one-input, one-output residual file in which each
 * half of the patterns follows its own exact line. SetUp writes 100 patterns to a raw residual
 * file and rewinds it. Each test then builds a PlnModules from chosen centers, fits it to that
 * file while capturing stdout, and checks memberships, per-module maps, errors, pair errors and
 * deletion.
 */
#include "pln/modules.h"

#include <gtest/gtest.h>

#include "tests/pln/pln_fixtures.h"
#include "tests/support/scratch.h"

namespace tarnova::pln {
namespace {

using tarnova::testing::ScratchTest;
using testing::occurrences;

// One input, one output, exactly piecewise linear residual targets:
// r = 3z + 1 for z in [-3, -1] and r = -z + 0.5 for z in [1, 3].
double leftMap(double z) { return 3 * z + 1; }
double rightMap(double z) { return -z + 0.5; }

class PlnModulesTest : public ScratchTest {
  protected:
    // Half of the patterns lie on each side. SetUp and overSide both loop kPatterns / 2 = 50 times
    // over the same z grid, so their sums cover exactly the fitted patterns.
    static constexpr size_t kPatterns = 100;

    void SetUp() override {
        ScratchTest::SetUp();
        auto created = ResidualFile::create(scratch("residual.tmp"), 1, 1, ResidualFormat::Raw);
        ASSERT_TRUE(created.ok());
        residual_.emplace(std::move(created).value());
        for (size_t p = 0; p < kPatterns / 2; ++p) {
            // The grid runs from -3 at p = 0 to -1 at p = 49 in steps of 2/49. The right value
            // mirrors it into [1, 3].
            const double left = -3.0 + 2.0 * double(p) / 49.0, right = -left;
            const double r1 = leftMap(left), r2 = rightMap(right);
            // Left and right patterns are appended alternately, so the file interleaves the two
            // sides.
            residual_->append(&left, &r1);
            residual_->append(&right, &r2);
        }
        // Rewinding makes the fit read from the first pattern. ASSERT stops the test at once if
        // the rewind fails.
        ASSERT_TRUE(residual_->rewind().ok());
    }

    // A negative inUse means every center counts as in use. Each cluster starts with a member
    // count of 1.
    PlnModules modules(const ToolVariant& variant, std::vector<double> centers, int inUse = -1) {
        Clusters clusters;
        clusters.N = 1;
        clusters.count = inUse < 0 ? int(centers.size()) : inUse;
        clusters.members.assign(centers.size(), 1);
        clusters.centers = std::move(centers);
        return PlnModules(variant, 1, kPatterns, {1.0}, std::move(clusters));
    }

    // EXPECT rather than ASSERT lets the captured console be returned even when the fit fails, and
    // the failure carries the fit's error text.
    std::string fit(PlnModules& modules) {
        ::testing::internal::CaptureStdout();
        auto fitted = modules.fit(*residual_);
        std::string console = ::testing::internal::GetCapturedStdout();
        EXPECT_TRUE(fitted.ok()) << fitted.error();
        return console;
    }

    // Sums of a function of z over one side's patterns.
    template <class F>
    static double overSide(bool left, F f) {
        double sum = 0;
        for (size_t p = 0; p < kPatterns / 2; ++p) {
            const double z = -3.0 + 2.0 * double(p) / 49.0;
            // Right-side patterns are the negated grid, matching the right values SetUp writes.
            sum += f(left ? z : -z);
        }
        return sum;
    }

    std::optional<ResidualFile> residual_;
};

// Centers -2 and 2 split the patterns by sign, 50 each. Exact data then lets least squares recover
// slope and bias 3, 1 on the left and -1, 0.5 on the right, with map entry [0] holding the slope
// and [1] the bias.
TEST_F(PlnModulesTest, FitRecoversEachClustersLinearMap) {
    auto net = modules(kPwlfit, {-2.0, 2.0});
    std::string console = fit(net);
    EXPECT_EQ(net.members(0), 50u);
    EXPECT_EQ(net.members(1), 50u);
    EXPECT_NEAR(net.map(0, 0)[0], 3.0, 1e-9);
    EXPECT_NEAR(net.map(0, 0)[1], 1.0, 1e-9);
    EXPECT_NEAR(net.map(1, 0)[0], -1.0, 1e-9);
    EXPECT_NEAR(net.map(1, 0)[1], 0.5, 1e-9);
    EXPECT_LT(net.mse(), 1e-15);
    EXPECT_DOUBLE_EQ(net.radius(0), 1.0);  // z = -3 and -1 lie at distance 1 from -2
    // On an exact fit the console holds nothing but the MSE line, printed with six decimals.
    EXPECT_EQ(console, "\nTotal MS Error :  0.000000\n");
}

// Under kPwlfit, pairError(a, b) is the squared error of a's members under b's map; for z = -3
// that term is (-8 - 3.5)^2 = 132.25. Under kNetwidth, b's own module error is added. Under both
// variants, a module paired with itself scores zero.
TEST_F(PlnModulesTest, PairRulesChargeEachModuleForItsSecondNearest) {
    // Members of the left module measured in the right module's map and back.
    const double leftInRight = overSide(
        true, [](double z) { return (leftMap(z) - rightMap(z)) * (leftMap(z) - rightMap(z)); });
    const double rightInLeft = overSide(
        false, [](double z) { return (rightMap(z) - leftMap(z)) * (rightMap(z) - leftMap(z)); });

    auto own = modules(kPwlfit, {-2.0, 2.0});
    fit(own);
    EXPECT_NEAR(own.pairError(0, 1), leftInRight, 1e-9 * leftInRight);
    EXPECT_NEAR(own.pairError(1, 0), rightInLeft, 1e-9 * rightInLeft);
    EXPECT_EQ(own.pairError(0, 0), 0.0);

    auto moved = modules(kNetwidth, {-2.0, 2.0});
    fit(moved);
    EXPECT_NEAR(moved.pairError(0, 1), leftInRight + moved.moduleError(1), 1e-9 * leftInRight);
    EXPECT_NEAR(moved.pairError(1, 0), rightInLeft + moved.moduleError(0), 1e-9 * rightInLeft);
    EXPECT_EQ(moved.pairError(0, 0), 0.0);
    EXPECT_EQ(moved.pairError(1, 1), 0.0);
}

// Center -2 alone covers the left side, while 1.5 and 2.5 split the right side, so dropping either
// right-hand module still leaves an exact fit. Right after deleteOne the MSE reads 0 until the
// next fit.
TEST_F(PlnModulesTest, DeletionRemovesARedundantModuleAndRefillsItsSlotFromTheEnd) {
    // Two modules share the right-hand piece; the left one is indispensable.
    auto net = modules(kPwlfit, {-2.0, 1.5, 2.5});
    fit(net);
    net.deleteOne();
    EXPECT_EQ(net.count(), 2);
    EXPECT_EQ(net.mse(), 0.0);
    EXPECT_EQ(net.center(0)[0], -2.0);
    EXPECT_TRUE(net.center(1)[0] == 1.5 || net.center(1)[0] == 2.5);
    fit(net);
    EXPECT_LT(net.mse(), 1e-15);
    EXPECT_EQ(net.members(1), 50u);
}

TEST_F(PlnModulesTest, SingleModuleIsItsOwnSecondNearest) {
    auto net = modules(kPwlfit, {0.0});
    std::string console = fit(net);
    EXPECT_EQ(net.pairError(0, 0), 2.0 * net.moduleError(0));
    // One line cannot follow slopes 3 and -1 at once, so the single module's error stays large.
    EXPECT_GT(net.moduleError(0), 1.0);
    // Besides the MSE line, a line end per pattern (and the solver's notes when a
    // pass reaches the exact solution early).
    EXPECT_EQ(occurrences(console, "\n") - occurrences(console, "denominator = 0.0"),
              kPatterns + 2);
}

// A center at 100 is farther than the others from every pattern in [-3, 3], so it gets no members.
// Under both variants its slope and bias stay zero, while the other two modules still fit exactly.
TEST_F(PlnModulesTest, ModuleWithoutMembersKeepsAZeroMap) {
    for (const ToolVariant* variant : {&kPwlfit, &kNetwidth}) {
        auto net = modules(*variant, {-2.0, 2.0, 100.0});
        fit(net);
        EXPECT_EQ(net.members(2), 0u);
        EXPECT_EQ(net.map(2, 0)[0], 0.0);
        EXPECT_EQ(net.map(2, 0)[1], 0.0);
        EXPECT_LT(net.mse(), 1e-15);
    }
}

// With equal distances, all 100 patterns go to module 1 and none to module 0.
TEST_F(PlnModulesTest, TiesGoToTheLaterModule) {
    // Every pattern is equally far from both centers.
    auto net = modules(kPwlfit, {0.0, 0.0});
    fit(net);
    EXPECT_EQ(net.members(0), 0u);
    EXPECT_EQ(net.members(1), kPatterns);
}

}  // namespace
}  // namespace tarnova::pln
