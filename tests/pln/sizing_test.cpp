/*
 * Tests hiddenUnitList and inputImportance on hand-built inputs. hiddenUnitList turns MSEs indexed
 * by module count into a list of hidden-unit counts with merged or interpolated MSEs.
 * inputImportance ranks inputs by slope magnitudes weighted by each module's member count. Inputs
 * are hand-built E vectors and a two-module, two-input network.
 */
#include "pln/sizing.h"

#include <gtest/gtest.h>

#include "pln/importance.h"

namespace tarnova::pln {
namespace {

std::vector<int> hiddenOf(const HiddenUnitList& list) {
    std::vector<int> hidden;
    for (const auto& entry : list.entries) hidden.push_back(entry.hidden);
    return hidden;
}

TEST(PlnHiddenUnitList, EightInputsOneOutputTwelveModules) {
    // Fits after deleting from odd counts record the even counts; the odd ones
    // (and 12, never recorded) stay 0.
    std::vector<double> E(13, 0.0);
    // E is indexed by module count, and E[0] holds the global map's error.
    E[0] = 1.0;
    for (int c = 2; c <= 10; c += 2) E[size_t(c)] = 1.0 / c;
    auto list = hiddenUnitList(E, 8, 1, 12, 1);

    // H[1] = 0 for one module, so the 1-module entry and the global entry share hidden count 0.
    EXPECT_EQ(list.H, (std::vector<int>{0, 0, 1, 3, 4, 6, 7, 9, 10, 12, 13, 15, 16}));
    ASSERT_TRUE(list.hasFirstCount);
    EXPECT_EQ(hiddenOf(list), (std::vector<int>{0, 1, 3, 4, 6, 7, 9, 10, 12, 13, 15}));
    EXPECT_EQ(list.entries[0].mse, 1.0);
    EXPECT_EQ(list.entries[1].mse, E[2]);
    // For 3 modules: (0.5 + 0.25) / 2 = 0.375.
    EXPECT_EQ(list.entries[2].mse, (E[2] + E[4]) / 2);  // 3 modules, interpolated
    EXPECT_EQ(list.entries[3].mse, E[4]);
    EXPECT_EQ(list.entries[4].mse, (E[4] + E[6]) / 2);
    EXPECT_EQ(list.entries[9].mse, E[10]);
    // With E[12] = 0, the 11-module entry is (0.1 + 0) / 2 = 0.05.
    EXPECT_EQ(list.entries[10].mse, E[10] / 2)
        << "11 modules: between E[10] and the unrecorded E[12]";
    EXPECT_EQ(list.E[1], 0.0) << "below the first listed count nothing is interpolated";
}

TEST(PlnHiddenUnitList, CountsWithTheSameHiddenUnitsMergeKeepingTheLargerMse) {
    // N = 1, M = 1: H = 0, 1, 1, 2, 2, 3 for c = 1 .. 6.
    std::vector<double> E = {0.9, 0.0, 0.5, 0.6, 0.4, 0.3, 0.0};
    // Counts 2 and 3 both give 1 hidden unit and keep max(0.5, 0.6) = 0.6. Counts 4 and 5 both
    // give 2 and keep max(0.4, 0.3) = 0.4.
    auto list = hiddenUnitList(E, 1, 1, 6, 1);
    EXPECT_EQ(list.H, (std::vector<int>{0, 0, 1, 1, 2, 2, 3}));
    EXPECT_EQ(hiddenOf(list), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(list.entries[1].mse, 0.6) << "3 modules have the larger MSE";
    EXPECT_EQ(list.entries[2].mse, 0.4) << "5 modules have the smaller MSE";
}

TEST(PlnHiddenUnitList, WithoutAnyHiddenUnitCountOnlyTheGlobalEntryRemains) {
    // N = 1, M = 2: H[2] = trunc(2/5 + 0.5) = 0.
    auto list = hiddenUnitList({0.7, 0.5, 0.4, 0.0}, 1, 2, 3, 1);
    // No module count earns a hidden unit, so only the global entry, with E[0] = 0.7, is listed.
    EXPECT_FALSE(list.hasFirstCount);
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(list.entries[0].hidden, 0);
    EXPECT_EQ(list.entries[0].mse, 0.7);
}

PlnNetwork twoInputNetwork() {
    PlnNetwork network;
    network.N = 2;
    network.M = 1;
    network.K = 2;
    // G holds N + 1 entries: one weight per input, then the bias.
    network.G = {0.5, 0.0, 3.0};  // global weight 0.5 on input 0, bias 3 unused
    network.sigma = {2.0, 4.0};
    network.W = {1.0,  0.0, 7.0,   // module 0: slope 1 + 0.5*2 = 2 on input 0
                 -3.0, 2.0, 7.0};  // module 1: slope -3 + 1 = -2 and 2
    return network;
}

TEST(PlnInputImportance, WeighsEachModulesSlopesByItsMembers) {
    auto ranking = inputImportance(twoInputNetwork(), {3, 1});
    // s_0 = 3*|2| + 1*|-2| = 8, s_1 = 3*0 + 1*2 = 2.
    EXPECT_TRUE(ranking.anyInfluence);
    // Normalising 8 and 2 by their sum of 10 gives 0.8 and 0.2.
    EXPECT_DOUBLE_EQ(ranking.importance[0], 0.8);
    EXPECT_DOUBLE_EQ(ranking.importance[1], 0.2);

    auto withoutModule1 = inputImportance(twoInputNetwork(), {3, 0});
    // With member counts 3 and 0: s_0 = 3 * 2 = 6 and s_1 = 0, giving importances 1 and 0.
    EXPECT_EQ(withoutModule1.importance, (std::vector<double>{1.0, 0.0}))
        << "a module without members adds nothing, whatever its map";
}

TEST(PlnInputImportance, NoSlopeAtAllGivesZeroImportanceInsteadOfADivisionByZero) {
    PlnNetwork network = twoInputNetwork();
    network.G = {0.0, 0.0, 1.0};
    network.W = {0.0, 0.0, 2.0, 0.0, 0.0, -2.0};
    auto ranking = inputImportance(network, {5, 5});
    // Every slope is zero, so both sums are 0 and importance is set to zero instead of being
    // divided.
    EXPECT_FALSE(ranking.anyInfluence);
    EXPECT_EQ(ranking.importance, (std::vector<double>{0.0, 0.0}));
}

}  // namespace
}  // namespace tarnova::pln
