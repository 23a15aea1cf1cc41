#pragma once

#include <memory>
#include <optional>
#include <string>

#include "apps/ninja/CommandLine.h"
#include "apps/ninja/FixedFrameTime.h"
#include "apps/ninja/KeyRecorder.h"
#include "apps/ninja/StartScene.h"
#include "engine/core/Engine.h"
#include "engine/headless/HeadlessHarness.h"

namespace apps {

// The engine of a run in a window, without the window: the game's content, the start scene
// and, with --record, the fixed frame time and the key recorder. The window's frame loop runs
// its frames (tests run them with synthetic key events).
class PlaySession {
 public:
  // Game time per frame while recording; headless runs use it too.
  static constexpr float RECORDED_FRAME_TIME = engine::HeadlessHarness::DEFAULT_FRAME_TIME;  // seconds

  explicit PlaySession(const CommandLine& line);
  PlaySession(const PlaySession&) = delete;
  PlaySession& operator=(const PlaySession&) = delete;

  engine::Engine& GetEngine() { return engine_; }
  const StartScene& Start() const { return start_; }

  // Sets the engine up for the start scene; false, with `error` set, when it is refused.
  bool Prepare(std::string& error);
  // Loads the start scene and begins recording; false, with `error` set, when the scene is
  // unknown or incomplete or the recording cannot be written.
  bool Begin(std::string& error);
  // Ends the recording (after the last frame); false when it could not be written completely.
  bool Finish();

 private:
  const CommandLine& line_;
  engine::Engine engine_;
  std::optional<FixedFrameTime> fixedTime_;  // the engine's first module
  StartScene start_;
  std::unique_ptr<KeyRecorder> recorder_;
};

}  // namespace apps
