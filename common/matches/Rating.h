#pragma once

#include <array>
#include <cstdint>

namespace common::matches {

// The rating calculation of a ranked match (Elo with a K factor of 15). The game shows what
// it computes and the backend stores what it computes from its own stored ratings; both run
// this code.
class Rating {
 public:
  static constexpr int KFACTOR = 15;
  static constexpr double WIN = 1.0;
  static constexpr double LOOSE = 0.0;
  static constexpr double DRAW = 0.5;

  Rating(double ratingA, double ratingB, double scoreA, double scoreB);

  Rating& SetNewSettings(double ratingA, double ratingB, double scoreA, double scoreB);
  // [new rating of A, new rating of B].
  std::array<double, 2> GetNewRatings() const { return {_newRatingA, _newRatingB}; }

  static std::array<double, 2> _getExpectedScores(double ratingA, double ratingB);
  static std::array<double, 2> _getNewRatings(double ratingA, double ratingB, double expectedA, double expectedB,
                                              double scoreA, double scoreB);

  // A new rating as stored: truncated toward zero to a 32-bit integer (saturating).
  static std::int32_t Stored(double rating);

 private:
  double _ratingA = 0, _ratingB = 0;
  double _scoreA = 0, _scoreB = 0;
  double _expectedA = 0, _expectedB = 0;
  double _newRatingA = 0, _newRatingB = 0;
};

// The stored ratings after `winner` beat `loser`: [winner's, loser's].
std::array<std::int32_t, 2> RatingsAfterWin(std::int32_t winner, std::int32_t loser);

}  // namespace common::matches
