/*
 * Draws numbers from weighted lists with DrawNextValue and checks the results, by exact value
 * where the outcome is fixed and by share over many draws where it is random. A first argument of
 * false stands for the tutorial and bypasses the list. Otherwise entries above the limit and
 * weights not above zero drop out, and the rest share the draw by weight. The randomness comes
 * from the engine's generator, so the fixture keeps a seeded runtime alive during each test.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/core/runtime.h"
#include "shooter/next_value.h"

namespace {

class NextValueTest : public ::testing::Test {
 protected:
  NextValueTest() : rt_(engine::RuntimeOptions{.seed = 20261224}) {}

  std::map<int, int> Draws(const std::vector<ValuePer>& list, int maxValue, int n) {
    std::map<int, int> counts;
    // Numbers never drawn get no key here, which is why the tests can use count() to prove
    // absence.
    for (int i = 0; i < n; ++i) ++counts[DrawNextValue(true, list, maxValue)];
    return counts;
  }

  engine::Runtime rt_;
};

TEST_F(NextValueTest, TheTutorialAlwaysGivesTwo) {
  const std::vector<ValuePer> lists[] = {{}, {{64, 100}}, {{2, 0}, {4, 50}}};
  for (const auto& list : lists)
    for (int i = 0; i < 50; ++i) EXPECT_EQ(DrawNextValue(false, list, 8192), 2);
}

TEST_F(NextValueTest, EntriesAboveTheLimitAreLeftOutOfTheDraw) {
  const int n = 30000;
  auto counts = Draws({{2, 60}, {4, 30}, {8, 10}}, 4, n);
  EXPECT_EQ(counts.count(8), 0u);
  EXPECT_EQ(counts.count(0), 0u);
  // With 8 left out, the weights total 90, so 2 gets 60 / 90. The 4 equals the limit and stays in.
  // The tolerance is over five standard deviations at 30000 draws.
  EXPECT_NEAR(counts[2] / static_cast<double>(n), 2.0 / 3.0, 0.015);
  EXPECT_NEAR(counts[4] / static_cast<double>(n), 1.0 / 3.0, 0.015);
}

TEST_F(NextValueTest, WeightsGiveTheShareOfEachNumberInListOrder) {
  const int n = 40000;
  auto counts = Draws({{8, 10}, {2, 60}, {16, 0}, {4, 30}}, 8192, n);
  EXPECT_EQ(counts.count(16), 0u);
  EXPECT_NEAR(counts[2] / static_cast<double>(n), 0.6, 0.015);
  EXPECT_NEAR(counts[4] / static_cast<double>(n), 0.3, 0.015);
  EXPECT_NEAR(counts[8] / static_cast<double>(n), 0.1, 0.01);
}

TEST_F(NextValueTest, NothingToDrawGivesZero) {
  const std::vector<ValuePer> lists[] = {
      {},                          // empty
      {{16, 50}, {32, 50}},        // every entry above the limit
      {{2, 0}, {4, 0}},            // no weight
      {{2, -5}, {4, -1}},          // negative weights count nothing
  };
  // The limit of 8 is what rules out the 16 and 32 of the second list.
  for (const auto& list : lists) EXPECT_EQ(DrawNextValue(true, list, 8), 0);
}

TEST_F(NextValueTest, NegativeWeightsDoNotShiftTheOthers) {
  const int n = 20000;
  // The -40 counts as 0, so the total is 100 and the other two get half each.
  auto counts = Draws({{2, -40}, {4, 50}, {8, 50}}, 8192, n);
  EXPECT_EQ(counts.count(2), 0u);
  EXPECT_EQ(counts.count(0), 0u);
  EXPECT_NEAR(counts[4] / static_cast<double>(n), 0.5, 0.02);
}

TEST_F(NextValueTest, TheSameSeedGivesTheSameSequence) {
  const std::vector<ValuePer> list{{2, 60}, {4, 30}, {8, 10}};
  engine::Random::InitState(7);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(DrawNextValue(true, list, 8192));
  engine::Random::InitState(7);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(DrawNextValue(true, list, 8192), first[static_cast<std::size_t>(i)]);
}

}  // namespace
