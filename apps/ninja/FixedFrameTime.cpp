#include "apps/ninja/FixedFrameTime.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace apps {

FixedFrameTime::FixedFrameTime(engine::Engine& engine, float seconds)
    : engine_(engine), seconds_(seconds), time_(engine.GetClock().time), unscaledTime_(engine.GetClock().unscaledTime) {
  engine_.AddModule(this);
}

FixedFrameTime::~FixedFrameTime() { engine_.RemoveModule(this); }

void FixedFrameTime::BeginFrame() {
  // The same arithmetic as Engine::RunFrame, from the times before the frame, so the values
  // are bit for bit those of a frame run with `seconds_`.
  engine::Clock& clock = engine_.GetClock();
  const float unscaled = std::clamp(seconds_, 0.0f, clock.maximumDeltaTime);
  clock.unscaledDeltaTime = unscaled;
  clock.deltaTime = unscaled * clock.timeScale;
  clock.unscaledTime = unscaledTime_ + unscaled;
  clock.time = time_ + clock.deltaTime;
  time_ = clock.time;
  unscaledTime_ = clock.unscaledTime;
}

}  // namespace apps
