#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/character/Weapon.h"
#include "game/single_player/TrainingContent.h"
#include "game/single_player/TrainingManager.h"
#include "tests/game/single_player/StoryFixture.h"

namespace game::testing {

// The story test engine with the training scene installed. The test stage Story/Map1-1: a
// floor (walking surface y = 1), the ninja at x 3, deadly spikes at x 1 and the finish at x 12.
class TrainingTest : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    InstallTraining(E());
  }
  void TearDown() override {
    FailedObserver::OnFailed().Remove(this);
    StoryTest::TearDown();
  }

  // Enters the training scene for `mapCode` (none: no stage selected); returns its manager
  // once it has started.
  TrainingManager* EnterTraining(std::optional<int> mapCode = 1) {
    if (mapCode) StorySelection::SelectStage(*mapCode);
    return EnterScene<TrainingManager>(SceneNames::TRAINING, "TrainingManager");
  }
  TrainingManager* Training() { return Found<TrainingManager>("TrainingManager"); }

  // Counts the failures reported from now on (after the manager has seen each).
  int& CountFailures() {
    FailedObserver::OnFailed().Add(this, [this](Ninja*) { ++failures; });
    return failures;
  }

  // The screen point of a user-interface element's centre, found by name under any root.
  engine::Vec2 ScreenOf(std::string_view name) {
    engine::GameObject* object = FindNamed(name);
    EXPECT_NE(object, nullptr) << "no element " << name;
    if (object == nullptr) return {};
    engine::UISystem& ui = engine::UISystem::Of(E());
    ui.UpdateLayout();
    const std::optional<engine::Affine2D> toScreen = ui.LocalToScreen(*object);
    EXPECT_TRUE(toScreen.has_value()) << name << " is not on a shown canvas";
    if (!toScreen) return {};
    return toScreen->Apply(object->GetComponent<engine::RectTransform>()->Rect().Center());
  }
  // The screen point over world point `world` through the main camera as it stands.
  static engine::Vec2 ScreenAt(engine::Vec2 world) {
    const engine::Vec3 screen = engine::Camera::Main()->WorldToScreenPoint({world.x, world.y, 0.0f});
    return {screen.x, screen.y};
  }
  // A press and release on the element `name` (a button's click).
  void Click(std::string_view name) { Tap(ScreenOf(name)); }
  void Down(engine::Vec2 at) {
    E().Input().QueuePointer(0, engine::TouchPhase::Began, at);
    Step(1);
  }
  void MoveTo(engine::Vec2 at) {
    E().Input().QueuePointer(0, engine::TouchPhase::Moved, at);
    Step(1);
  }
  void Up(engine::Vec2 at) {
    E().Input().QueuePointer(0, engine::TouchPhase::Ended, at);
    Step(1);
  }

  // Weapons out of the pool and in the air.
  int FlyingWeapons() {
    int flying = 0;
    for (engine::GameObject* root : E().RootObjects()) {
      for (Weapon* weapon : root->GetComponentsInChildren<Weapon>()) flying += weapon->IsFlying() ? 1 : 0;
    }
    return flying;
  }

  static engine::Vec2 Flat(engine::Vec3 v) { return {v.x, v.y}; }

  int failures = 0;

  // The first object of that name under any root, depth first.
  engine::GameObject* FindNamed(std::string_view name) {
    for (engine::GameObject* root : E().RootObjects()) {
      if (engine::GameObject* found = FindNamed(*root, name)) return found;
    }
    return nullptr;
  }

 private:
  static engine::GameObject* FindNamed(engine::GameObject& at, std::string_view name) {
    if (at.Name() == name) return &at;
    for (engine::Transform* child : at.transform().Children()) {
      if (engine::GameObject* found = FindNamed(child->gameObject(), name)) return found;
    }
    return nullptr;
  }
};

}  // namespace game::testing
