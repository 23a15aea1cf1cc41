/*
 * Checks the rating arithmetic at two levels: the calculator, which works in doubles, and the
 * stored result of a win, which is cut to whole numbers.
 */
#include <gtest/gtest.h>

#include "common/matches/Rating.h"

namespace common::matches::testing {
namespace {

TEST(RatingTest, AWinMovesBothStoredRatingsByTheExpectedScore) {
  struct Case {
    std::int32_t winner, loser, newWinner, newLoser;
  };
  // Equal ratings expect 0.5 each, so a win moves 7.5 points: 1007.5 is stored as 1007 and 992.5
  // as 992. Beating a stronger player moves more, 11 against 3.
  const Case cases[] = {
      {1000, 1000, 1007, 992},
      {1200, 1000, 1203, 996},
      {1000, 1200, 1011, 1188},
      {0, 0, 7, -7},  // below zero truncates toward zero: -7.5 is stored as -7
  };
  for (const auto& c : cases) {
    const auto ratings = RatingsAfterWin(c.winner, c.loser);
    EXPECT_EQ(ratings[0], c.newWinner) << c.winner << " beat " << c.loser;
    EXPECT_EQ(ratings[1], c.newLoser) << c.winner << " beat " << c.loser;
  }
}

TEST(RatingTest, TheCalculatorKeepsItsInputsAndADrawBetweenEqualsChangesNothing) {
  Rating rating(1000, 1000, Rating::DRAW, Rating::DRAW);
  EXPECT_DOUBLE_EQ(rating.GetNewRatings()[0], 1000.0);
  EXPECT_DOUBLE_EQ(rating.SetNewSettings(1000, 1000, Rating::WIN, Rating::LOOSE).GetNewRatings()[0], 1007.5);
  const auto expected = Rating::_getExpectedScores(1200, 1000);
  EXPECT_NEAR(expected[0] + expected[1], 1.0, 1e-12);
  EXPECT_EQ(Rating::Stored(-7.3), -7);
  // A value too large for 32 bits is held at the maximum.
  EXPECT_EQ(Rating::Stored(1e300), 2147483647);
}

}  // namespace
}  // namespace common::matches::testing
