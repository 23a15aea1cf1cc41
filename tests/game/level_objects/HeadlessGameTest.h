#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/headless/HeadlessHarness.h"
#include "engine/physics/Layers.h"
#include "game/core/GameLayers.h"
#include "tests/support/Frame.h"
#include "tests/support/ScratchFolder.h"

namespace game::testing {

// How many of `lines` contain `text`.
inline std::size_t CountContaining(const std::vector<std::string>& lines, std::string_view text) {
  std::size_t count = 0;
  for (const std::string& line : lines) count += line.find(text) != std::string::npos ? 1 : 0;
  return count;
}

// The game's layer names while the object lives, and a clean table before and after it: the
// layer table is global, so one test's collision rules never reach the next.
struct GameLayersScope {
  GameLayersScope() {
    engine::Layers::Reset();
    GameLayers::Install();
  }
  ~GameLayersScope() { engine::Layers::Reset(); }
  GameLayersScope(const GameLayersScope&) = delete;
  GameLayersScope& operator=(const GameLayersScope&) = delete;
};

// One headless engine with real physics, one physics step per frame of test_support::FRAME,
// a settings file of its own, the game's layers, and the error lines of the log collected
// (stderr stays quiet meanwhile).
class HeadlessGameTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = test_support::FRAME;

  // Whole frames in `seconds` (rounded to the nearest).
  static int Frames(float seconds) { return static_cast<int>(std::lround(seconds / FRAME)); }
  void Step(int frames = 1) { harness.Step(frames); }
  void StepSeconds(float seconds) { Step(Frames(seconds)); }

  std::size_t ErrorsContaining(std::string_view text) const { return CountContaining(errors, text); }

  // Declared first, so it goes last: the engine's own teardown stays off stderr too.
  struct QuietStderr {
    QuietStderr() { engine::Log::SetStderrEnabled(false); }
    ~QuietStderr() { engine::Log::SetStderrEnabled(true); }
  } quiet;
  GameLayersScope layers;
  test_support::ScratchFolder scratch{"ninja-game-test"};  // holds settings.json; outlives the engine
  engine::HeadlessHarness harness{{.frameTime = FRAME, .settingsFile = scratch.Path("settings.json")}};
  engine::Engine& engine = harness.GetEngine();
  std::vector<std::string> errors;
  engine::ScopedLogSink sink{[this](const engine::LogRecord& record) {
    if (record.level == engine::LogLevel::Error) errors.push_back(record.text);
  }};
};

}  // namespace game::testing
