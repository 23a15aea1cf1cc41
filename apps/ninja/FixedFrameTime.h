#pragma once

#include "engine/core/EngineModule.h"

namespace engine {
class Engine;
}

namespace apps {

// Makes every frame of the engine last `seconds` of game and real time, whatever time the
// loop that runs it measured, so a run in a window advances exactly as a headless run with
// that frame time (a recorded run then replays to the same state). It rewrites the clock of
// each frame at the start of the frame, before anything reads it, so it must be the
// engine's first module: construct it before anything adds modules.
class FixedFrameTime final : public engine::EngineModule {
 public:
  FixedFrameTime(engine::Engine& engine, float seconds);
  ~FixedFrameTime() override;
  FixedFrameTime(const FixedFrameTime&) = delete;
  FixedFrameTime& operator=(const FixedFrameTime&) = delete;

  void BeginFrame() override;

 private:
  engine::Engine& engine_;
  float seconds_;
  double time_;          // the clock's game time before the frame
  double unscaledTime_;  // and its real time
};

}  // namespace apps
