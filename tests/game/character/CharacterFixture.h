#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/headless/HeadlessHarness.h"
#include "game/character/GameController.h"
#include "game/character/Ninja.h"
#include "tests/support/Frame.h"
#include "tests/support/ScratchFolder.h"

namespace game::testing {

// One headless engine for the character tests: one fixed step per frame of test_support::FRAME,
// its settings on a scratch file, sound on the silent device, the content `install` registers
// with "MainScene" loaded, and the error lines of the log collected.
class CharacterTest : public ::testing::Test {
 protected:
  static constexpr float STEP = test_support::FRAME;
  static constexpr float FLOOR = 1.0f;  // the test maps' walking surface

  explicit CharacterTest(void (*install)(engine::Engine&)) {
    install(E());
    E().LoadSceneNow("MainScene");
  }

  engine::Engine& E() { return harness.GetEngine(); }
  void Step(int frames = 1) { harness.Step(frames); }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / STEP + 0.5f)); }

  engine::GameObject* LoadMap(std::string_view map) {
    engine::GameObject* root = E().Instantiate(map);
    EXPECT_NE(root, nullptr) << map;
    return root;
  }

  // A ninja from the "Ninja" template at `at`, steered (when `withController`) by one bare
  // controller shared by every ninja of the test, with no input held.
  Ninja& SpawnNinja(engine::Vec2 at, bool withController = true) {
    engine::GameObject* object = E().Instantiate("Ninja", {at.x, at.y, 0.0f});
    EXPECT_NE(object, nullptr);
    Ninja* ninja = object->GetComponent<Ninja>();
    EXPECT_NE(ninja, nullptr);
    if (withController) {
      if (controller_ == nullptr) controller_ = E().CreateObject("Controller")->AddComponent<GameController>();
      ninja->controller = controller_;
    }
    return *ninja;
  }

  test_support::ScratchFolder scratch{"ninja-character"};  // holds settings.json; outlives the engine
  engine::HeadlessHarness harness{{.frameTime = STEP, .settingsFile = scratch.Path("settings.json")}};
  std::vector<std::string> errors;

 private:
  engine::ScopedLogSink sink_{[this](const engine::LogRecord& record) {
    if (record.level == engine::LogLevel::Error) errors.push_back(record.text);
  }};
  GameController* controller_ = nullptr;
};

}  // namespace game::testing
