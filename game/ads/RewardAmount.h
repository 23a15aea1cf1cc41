#pragma once

#include <cstdint>
#include <random>

namespace game {

// Silver paid for one rewarded video: a float drawn uniformly from [0, MAX_REWARD_SILVER],
// both ends included, rounded to the nearest whole number with halves to the even neighbour.
inline constexpr float MAX_REWARD_SILVER = 300.0f;

std::int32_t DrawRewardSilver(std::mt19937& random);
std::int32_t RoundHalfToEven(float value);

}  // namespace game
