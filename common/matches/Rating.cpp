/*
 * Computes both players' new ratings from their old ratings and scores. Construction runs the
 * whole calculation through SetNewSettings: expected scores first, then the new ratings that
 * depend on them. Results stay fractional until Stored turns them into integers, which
 * RatingsAfterWin does for a decided match.
 */
#include "common/matches/Rating.h"

#include <cmath>
#include <limits>

namespace common::matches {

Rating::Rating(double ratingA, double ratingB, double scoreA, double scoreB) {
  SetNewSettings(ratingA, ratingB, scoreA, scoreB);
}

Rating& Rating::SetNewSettings(double ratingA, double ratingB, double scoreA, double scoreB) {
  _ratingA = ratingA;
  _ratingB = ratingB;
  _scoreA = scoreA;
  _scoreB = scoreB;
  const auto expected = _getExpectedScores(ratingA, ratingB);
  _expectedA = expected[0];
  _expectedB = expected[1];
  const auto ratings = _getNewRatings(ratingA, ratingB, _expectedA, _expectedB, scoreA, scoreB);
  _newRatingA = ratings[0];
  _newRatingB = ratings[1];
  return *this;
}

std::array<double, 2> Rating::_getExpectedScores(double ratingA, double ratingB) {
  // Equal ratings expect 0.5 each; a player 400 points ahead expects 10/11, the other 1/11.
  return {1.0 / (1.0 + std::pow(10.0, (ratingB - ratingA) / 400.0)),
          1.0 / (1.0 + std::pow(10.0, (ratingA - ratingB) / 400.0))};
}

std::array<double, 2> Rating::_getNewRatings(double ratingA, double ratingB, double expectedA, double expectedB,
                                             double scoreA, double scoreB) {
  return {ratingA + (scoreA - expectedA) * KFACTOR, ratingB + (scoreB - expectedB) * KFACTOR};
}

std::int32_t Rating::Stored(double rating) {
  constexpr double low = std::numeric_limits<std::int32_t>::min();
  constexpr double high = std::numeric_limits<std::int32_t>::max();
  // Must come before the clamp: fmax ignores a NaN operand and would turn it into the lowest
  // integer. The clamp in turn keeps the cast within range.
  if (std::isnan(rating)) return 0;
  return static_cast<std::int32_t>(std::trunc(std::fmin(std::fmax(rating, low), high)));
}

std::array<std::int32_t, 2> RatingsAfterWin(std::int32_t winner, std::int32_t loser) {
  // 1000 against 1000 gives 1007.5 and 992.5, stored as 1007 and 992, so truncation can lose a
  // point from the sum.
  const auto ratings = Rating(winner, loser, Rating::WIN, Rating::LOOSE).GetNewRatings();
  return {Rating::Stored(ratings[0]), Rating::Stored(ratings[1])};
}

}  // namespace common::matches
