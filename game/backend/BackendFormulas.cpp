/*
 * Converts between experience and levels and between stage times and stored integers. Results
 * beyond 32 bits are clamped before the cast, because converting an out-of-range float to an
 * integer is undefined.
 */
#include "game/backend/BackendFormulas.h"

#include <cmath>
#include <limits>

namespace game {

// For example, 1000 experience gives ln(2) / 0.15 = 4.62, truncated to 4, so level 5.
std::int32_t BackendFormulas::Level(std::int32_t exp) {
  const float a = std::trunc(std::log(static_cast<float>(exp) / 1000.0f + 1.0f) / 0.15f);
  if (!(a > 0.0f)) return 1;  // also catches NaN from a negative experience
  if (a >= static_cast<float>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(a) + 1;
}

std::int32_t BackendFormulas::RequiredExp(std::int32_t level) {
  const float required = std::trunc((std::exp(0.15f * static_cast<float>(level)) - 1.0f) * 1000.0f);
  // Level 97 still fits, at about 2.08 billion; from level 98 on the result is the 32-bit maximum.
  if (required >= static_cast<float>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(required);
}

// Shorter times give larger numbers: 10 s becomes -10000, 12.5 s becomes -12500.
std::int32_t BackendFormulas::EncodeTime(float seconds) {
  const float stored = std::trunc(seconds * -1000.0f);
  // NaN fails both range comparisons below and would reach the cast.
  if (std::isnan(stored)) return 0;
  if (stored <= static_cast<float>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  if (stored >= static_cast<float>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(stored);
}

// Negated as a double: the negation of the lowest 64-bit value would overflow.
float BackendFormulas::DecodeRecord(std::int64_t value) {
  return static_cast<float>(-static_cast<double>(value)) / 1000.0f;
}

std::string BackendFormulas::StageStatistic(std::int32_t mapCode) { return "stage" + std::to_string(mapCode); }

}  // namespace game
