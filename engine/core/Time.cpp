/*
 * Passes reads and one write through to the current engine's clock. While fixed steps run, the
 * delta and game time come from the fixed-step fields, so code that moves things by DeltaTime
 * works in either phase.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {
float Time::DeltaTime() {
  const Clock& clock = Engine::Current().GetClock();
  return clock.inFixedStep ? clock.fixedDeltaTime : clock.deltaTime;
}
float Time::UnscaledDeltaTime() { return Engine::Current().GetClock().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return Engine::Current().GetClock().fixedDeltaTime; }
double Time::GameTime() {
  const Clock& clock = Engine::Current().GetClock();
  return clock.inFixedStep ? clock.fixedTime : clock.time;
}
double Time::UnscaledTime() { return Engine::Current().GetClock().unscaledTime; }
float Time::TimeScale() { return Engine::Current().GetClock().timeScale; }
// A scale of -0.5 is stored as 0.
void Time::SetTimeScale(float scale) { Engine::Current().GetClock().timeScale = scale < 0.0f ? 0.0f : scale; }
std::int64_t Time::FrameCount() { return Engine::Current().GetClock().frameCount; }

}  // namespace engine
