#pragma once

#include <chrono>
#include <optional>

namespace engine {

// The calendar clock (local date and time). Tests set a fixed time to play a later day.
class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  static TimePoint Now();
  static void SetForTesting(std::optional<TimePoint> fixed);
};

}  // namespace engine
