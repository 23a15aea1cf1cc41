#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "game/character/NinjaContent.h"
#include "game/character/WeaponContent.h"
#include "game/level_objects/Destroyable.h"
#include "game/level_objects/DroppedStone.h"
#include "game/level_objects/HazardsContent.h"
#include "game/level_objects/Hittable.h"
#include "game/level_objects/LevelObjectsContent.h"
#include "platform/multiplayer/Register.h"
#include "tests/game/level_objects/LevelObjectsFixture.h"

namespace game::testing {

// Runs a callback at every physics step, after the components enabled before it and before
// the step itself: it sees what they left for the step.
class StepProbe : public engine::Component {
 public:
  std::function<void()> onStep;
  void FixedUpdate() override {
    if (onStep) onStep();
  }
};

// Takes hits and counts them, as a Destroyable would.
class HitCounter : public engine::Component, public Hittable {
 public:
  std::vector<Achiever> hits;
  void Attacked(const Achiever& attacker) override { hits.push_back(attacker); }
};

// Everything the hazard templates name, in a registry of the test's own.
inline void RegisterHazardTestContent(engine::ComponentRegistry& registry) {
  engine::RegisterPhysicsComponents(registry);
  engine::RegisterRenderComponents(registry);
  platform::multiplayer::Register(registry);
  RegisterWeaponComponents(registry);
  RegisterNinjaComponents(registry);
  RegisterQuestComponents(registry);
  Destroyable::Register(registry);
  RegisterHazardComponents(registry);
}

// A level-objects engine that reads the hazard templates.
class HazardTest : public LevelObjectsTest {
 protected:
  void SetUp() override {
    LevelObjectsTest::SetUp();
    RegisterHazardTestContent(registry);
    InstallTestTemplates(engine, registry);
  }

  // Active stones of every pool, wherever they are.
  std::vector<DroppedStone*> ActiveStones() const {
    std::vector<DroppedStone*> stones;
    for (engine::GameObject* root : engine.RootObjects()) {
      for (DroppedStone* stone : root->GetComponentsInChildren<DroppedStone>(false)) stones.push_back(stone);
    }
    return stones;
  }

  engine::ComponentRegistry registry;
};

}  // namespace game::testing
