#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/character/GameController.h"
#include "game/character/Ninja.h"
#include "tests/support/HeadlessEngineTest.h"

namespace game::testing {

// The shared headless engine for the character tests, with the content `install` registers and
// "MainScene" loaded.
class CharacterTest : public test_support::HeadlessEngineTest {
 protected:
  static constexpr float STEP = test_support::FRAME;
  static constexpr float FLOOR = 1.0f;  // the test maps' walking surface

  explicit CharacterTest(void (*install)(engine::Engine&)) {
    install(E());
    E().LoadSceneNow("MainScene");
  }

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

 private:
  GameController* controller_ = nullptr;
};

}  // namespace game::testing
