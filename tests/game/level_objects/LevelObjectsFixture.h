#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/data/DataLoader.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/character/Ninja.h"
#include "game/character/Weapon.h"
#include "game/core/GameLayers.h"
#include "game/level_objects/FailedObserver.h"
#include "game/level_objects/OutcomeObservers.h"
#include "game/level_objects/QuestObserver.h"
#include "game/level_objects/SuccessObserver.h"
#include "tests/game/level_objects/HeadlessGameTest.h"
#include "tests/support/SourcePaths.h"

namespace game::testing {

// Everything the three observers of one engine report while it lives, as a scene manager
// would hear it: by default the current engine's (between frames, the one made last).
class ObserverLog {
 public:
  ObserverLog() : ObserverLog(engine::Engine::Current()) {}
  explicit ObserverLog(engine::Engine& engine) : observers_(OutcomeObservers::Of(engine)) {
    observers_.quest.Add(this, [this](std::uint8_t id, const Achiever& data) { quests.emplace_back(id, data); });
    observers_.failed.Add(this, [this](Ninja* ninja) { failures.push_back(ninja); });
    observers_.success.Add(this, [this](const Achiever& data) { successes.push_back(data); });
  }
  ~ObserverLog() {
    observers_.quest.Remove(this);
    observers_.failed.Remove(this);
    observers_.success.Remove(this);
  }
  ObserverLog(const ObserverLog&) = delete;
  ObserverLog& operator=(const ObserverLog&) = delete;

  std::vector<std::pair<int, Achiever>> quests;
  std::vector<Ninja*> failures;
  std::vector<Achiever> successes;

 private:
  OutcomeObservers& observers_;
};

inline int LayerOf(std::string_view name) { return engine::Layers::NameToLayer(name); }

// Builds the pieces the reporters meet, in whichever engine it is given.
struct LevelObjectBuilders {
  // A box of `size` centred at `center`: static unless a body type is given.
  static engine::GameObject* Box(engine::Engine& in, std::string name, engine::Vec2 center, engine::Vec2 size,
                                 std::string_view layer = GameLayers::DEFAULT, bool trigger = false) {
    engine::GameObject* object = in.CreateObject(std::move(name));
    object->SetLayer(LayerOf(layer));
    object->transform().SetPosition({center.x, center.y, 0.0f});
    auto* box = object->AddComponent<engine::BoxCollider2D>();
    box->size = size;
    box->isTrigger = trigger;
    return object;
  }

  // A ninja as its template builds it, without a controller: it only falls and rests.
  static Ninja* MakeNinja(engine::Engine& in, engine::Vec2 position, std::string name = "Ninja") {
    engine::GameObject* object = in.CreateObject(std::move(name));
    object->SetLayer(LayerOf(GameLayers::PLAYER));
    object->transform().SetPosition({position.x, position.y, 0.0f});
    auto* body = object->AddComponent<engine::Rigidbody2D>();
    body->SetType(engine::BodyType::Dynamic);
    body->SetFreezeRotation(true);
    object->AddComponent<engine::BoxCollider2D>()->size = {0.5f, 1.0f};
    object->AddComponent<engine::SpriteRenderer>();
    object->AddComponent<engine::Animator>();
    return object->AddComponent<Ninja>();
  }

  // A kunai flying at `velocity` without gravity. `solid`: its collider collides (a stuck
  // weapon's does); otherwise it is a trigger, as while it flies.
  static Weapon* MakeKunai(engine::Engine& in, engine::Vec2 position, engine::Vec2 velocity, bool solid,
                           std::string owner = {}) {
    engine::GameObject* object = in.CreateObject("Kunai");
    object->transform().SetPosition({position.x, position.y, 0.0f});
    auto* body = object->AddComponent<engine::Rigidbody2D>();
    body->SetType(engine::BodyType::Dynamic);
    body->SetGravityScale(0.0f);
    body->SetVelocity(velocity);
    auto* box = object->AddComponent<engine::BoxCollider2D>();
    box->size = {0.4f, 0.1f};
    box->isTrigger = !solid;
    auto* weapon = object->AddComponent<Weapon>();
    weapon->Owner = std::move(owner);
    return weapon;
  }
};

// The pieces in the fixture's one headless engine.
class LevelObjectsTest : public HeadlessGameTest, public LevelObjectBuilders {
 protected:
  using LevelObjectBuilders::Box;
  using LevelObjectBuilders::MakeKunai;
  using LevelObjectBuilders::MakeNinja;

  engine::GameObject* Box(std::string name, engine::Vec2 center, engine::Vec2 size,
                          std::string_view layer = GameLayers::DEFAULT, bool trigger = false) {
    return Box(engine, std::move(name), center, size, layer, trigger);
  }
  Ninja* MakeNinja(engine::Vec2 position, std::string name = "Ninja") {
    return MakeNinja(engine, position, std::move(name));
  }
  Weapon* MakeKunai(engine::Vec2 position, engine::Vec2 velocity, bool solid, std::string owner = {}) {
    return MakeKunai(engine, position, velocity, solid, std::move(owner));
  }
};

// The game's templates (assets/) and the test maps, read with `registry`.
inline void InstallTestTemplates(engine::Engine& in, const engine::ComponentRegistry& registry) {
  engine::InstallDataTemplates(in, {.assetDirectory = {},
                                    .components = &registry,
                                    .mapRootComponent = "",
                                    .extraDirectories = {test_support::SourcePath("tests/maps").string()}});
}

}  // namespace game::testing
