/*
 * Checks the rounding and the random draw behind a video's silver amount, without an engine or a
 * backend.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>

#include "game/ads/RewardAmount.h"

namespace game {
namespace {

TEST(RewardAmountTest, HalvesRoundToTheEvenNeighbour) {
  // 2.5 is as near to 2 as to 3 and goes to the even 2, while 3.5 goes to 4. The 2.49 and 0.51
  // rows show that other values go to the nearest number.
  for (const auto& [value, rounded] : {std::pair{0.0f, 0},
                                       {0.5f, 0},
                                       {0.51f, 1},
                                       {1.5f, 2},
                                       {2.5f, 2},
                                       {2.49f, 2},
                                       {3.5f, 4},
                                       {298.5f, 298},
                                       {299.5f, 300},
                                       {300.0f, 300}}) {
    EXPECT_EQ(RoundHalfToEven(value), rounded) << value;
  }
}

TEST(RewardAmountTest, DrawsCoverZeroToThreeHundredBothIncluded) {
  // The fixed seed makes runs repeatable. For an even spread over 0 to 300 the mean of 30000 draws
  // strays by about 0.5, so 3.0 is a wide margin.
  std::mt19937 random(12345u);
  int lowest = 1000, highest = -1;
  long long sum = 0;
  constexpr int DRAWS = 30000;
  for (int i = 0; i < DRAWS; ++i) {
    const int silver = DrawRewardSilver(random);
    lowest = std::min(lowest, silver);
    highest = std::max(highest, silver);
    sum += silver;
  }
  EXPECT_EQ(lowest, 0);
  EXPECT_EQ(highest, 300);
  EXPECT_NEAR(static_cast<double>(sum) / DRAWS, 150.0, 3.0);
}

}  // namespace
}  // namespace game
