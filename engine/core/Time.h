#pragma once

#include <cstdint>

namespace engine {

// The engine's clock for one frame. All values are seconds unless the name says otherwise.
struct Clock {
  static constexpr float DEFAULT_FIXED_DELTA_TIME = 0.02f;          // seconds of game time per fixed step
  static constexpr float DEFAULT_MAXIMUM_DELTA_TIME = 1.0f / 3.0f;  // seconds; a longer frame is clamped

  float timeScale = 1.0f;  // 0 freezes fixed steps and game-time waits
  float fixedDeltaTime = DEFAULT_FIXED_DELTA_TIME;
  float maximumDeltaTime = DEFAULT_MAXIMUM_DELTA_TIME;
  int targetFrameRate = -1;  // frames per second; -1 means as fast as the platform allows

  float deltaTime = 0.0f;           // scaled duration of the current frame
  float unscaledDeltaTime = 0.0f;   // clamped real duration of the current frame
  double time = 0.0;                // game time at the start of this frame (stops at scale 0)
  double unscaledTime = 0.0;        // real time at the start of this frame
  double fixedTime = 0.0;           // game time of the current fixed step
  double fixedAccumulator = 0.0;    // game time not yet consumed by fixed steps
  std::int64_t fixedStepCount = 0;  // fixed steps run so far
  // How far the frame has got from the last fixed step towards the next one (0 to 1): the
  // renderer draws stepped objects this far between their last two steps.
  float stepBlend = 1.0f;
  std::int64_t frameCount = 0;  // frames started so far
  bool inFixedStep = false;     // true while fixed steps run
};

// Static access to the clock of the engine that is running the current frame, in the
// vocabulary game code is written in.
class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  static double GameTime();
  static double UnscaledTime();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static std::int64_t FrameCount();
};

}  // namespace engine
