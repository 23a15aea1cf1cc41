#include "game/ads/RewardAmount.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

std::int32_t DrawRewardSilver(std::mt19937& random) {
  // The distribution's upper end is open; one step past the maximum lets it be drawn too.
  std::uniform_real_distribution<float> silver(0.0f,
                                               std::nextafter(MAX_REWARD_SILVER, std::numeric_limits<float>::max()));
  return RoundHalfToEven(std::min(silver(random), MAX_REWARD_SILVER));
}

std::int32_t RoundHalfToEven(float value) {
  const float floor = std::floor(value);
  const float fraction = value - floor;
  float rounded = fraction < 0.5f ? floor : floor + 1.0f;
  if (fraction == 0.5f && std::fmod(floor, 2.0f) == 0.0f) rounded = floor;
  return static_cast<std::int32_t>(rounded);
}

}  // namespace game
