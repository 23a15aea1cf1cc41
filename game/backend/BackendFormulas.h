#pragma once

#include <cstdint>
#include <string>

namespace game {

// The numbers the backend manager derives, computed in 32-bit floats like the game does.
struct BackendFormulas {
  // a + 1 when a > 0, otherwise 1, where a = trunc(ln(exp / 1000 + 1) / 0.15).
  static std::int32_t Level(std::int32_t exp);
  // Experience needed to complete `level`: trunc((e^(0.15 * level) - 1) * 1000).
  static std::int32_t RequiredExp(std::int32_t level);
  // A stage time as stored: trunc(seconds * -1000) (toward zero), within 32 bits.
  static std::int32_t EncodeTime(float seconds);
  // A leaderboard value as a record: the value negated, as a float, divided by 1000.
  static float DecodeRecord(std::int64_t value);
  // "stage{0}".
  static std::string StageStatistic(std::int32_t mapCode);
};

}  // namespace game
