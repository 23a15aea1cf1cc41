#pragma once

#include "engine/core/Time.h"

namespace test_support {

// The frame time of the single-engine fixtures: one fixed physics step per frame, so every
// frame moves the game by exactly one step.
inline constexpr float FRAME = engine::Clock::DEFAULT_FIXED_DELTA_TIME;  // seconds

}  // namespace test_support
