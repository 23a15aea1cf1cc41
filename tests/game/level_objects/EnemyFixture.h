#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "game/level_objects/Destroyable.h"
#include "game/level_objects/EnemiesContent.h"
#include "game/level_objects/LevelObjectsContent.h"
#include "platform/multiplayer/Register.h"
#include "tests/game/level_objects/LevelObjectsFixture.h"

namespace game::testing {

// Everything the enemy templates under assets/Enemies name, in a registry of the test's own.
inline void RegisterEnemyTestContent(engine::ComponentRegistry& registry) {
  engine::RegisterPhysicsComponents(registry);
  engine::RegisterRenderComponents(registry);
  platform::multiplayer::Register(registry);
  RegisterQuestComponents(registry);
  Destroyable::Register(registry);
  RegisterEnemyComponents(registry);
}

// The template "Enemies/<id>" built locally at `position`; null when it cannot be built.
inline engine::GameObject* MakeEnemy(engine::Engine& in, std::string_view id, engine::Vec2 position) {
  return in.Instantiate("Enemies/" + std::string(id), {position.x, position.y, 0.0f});
}

// Live objects carrying T, wherever they are.
template <class T>
std::vector<T*> AllOf(engine::Engine& in) {
  std::vector<T*> found;
  for (engine::GameObject* root : in.RootObjects()) {
    if (root->IsDestroying()) continue;
    for (T* component : root->GetComponentsInChildren<T>(false)) found.push_back(component);
  }
  return found;
}

// A level-objects engine that reads the enemy templates.
class EnemyTest : public LevelObjectsTest {
 protected:
  void SetUp() override {
    LevelObjectsTest::SetUp();
    RegisterEnemyTestContent(registry);
    InstallTestTemplates(engine, registry);
  }

  engine::GameObject* Enemy(std::string_view id, engine::Vec2 position) {
    engine::GameObject* enemy = MakeEnemy(engine, id, position);
    EXPECT_NE(enemy, nullptr) << (errors.empty() ? "" : errors.back());
    return enemy;
  }

  // Error lines other than the test ninja's: it has an animator without a controller.
  std::size_t EnemyErrors() const {
    std::size_t count = 0;
    for (const std::string& line : errors) count += line.rfind("Animator on 'Ninja'", 0) == 0 ? 0 : 1;
    return count;
  }

  engine::ComponentRegistry registry;
};

}  // namespace game::testing
