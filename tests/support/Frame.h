#pragma once

#include <cmath>

#include "engine/core/Time.h"

namespace test_support {

// The frame time of every fixture: one fixed physics step per frame, so every frame moves the
// game by exactly one step.
inline constexpr float FRAME = engine::Clock::DEFAULT_FIXED_DELTA_TIME;  // seconds

// Whole frames in `seconds`, rounded to the nearest.
inline int Frames(float seconds) { return static_cast<int>(std::lround(seconds / FRAME)); }

}  // namespace test_support
