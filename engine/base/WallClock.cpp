/*
 * Returns the system time unless a fixed point is set; setting an empty optional brings the
 * running clock back.
 */
#include "engine/base/WallClock.h"

namespace engine {
namespace {
std::optional<WallClock::TimePoint>& Fixed() {
  static std::optional<WallClock::TimePoint> fixed;
  return fixed;
}
}  // namespace

WallClock::TimePoint WallClock::Now() { return Fixed() ? *Fixed() : std::chrono::system_clock::now(); }
void WallClock::SetForTesting(std::optional<TimePoint> fixed) { Fixed() = fixed; }

}  // namespace engine
