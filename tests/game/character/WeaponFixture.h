#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/character/Ninja.h"
#include "game/character/RopeContent.h"
#include "game/character/Weapon.h"
#include "game/character/WeaponPool.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "tests/game/character/CharacterFixture.h"
#include "tests/game/character/CharacterRoomFixture.h"
#include "tests/game/character/NinjaFixture.h"

namespace game::testing {

// Everything the weapon and rope tests build: the ninja's content, the ropes, the test maps.
inline void InstallWeaponTestContent(engine::Engine& engine) {
  InstallNinjaContent(engine);
  InstallRopes(engine);
}

// The weapon and rope tests' engine, with a weapon pool and plain boxes made on demand.
class WeaponTest : public CharacterTest {
 protected:
  WeaponTest() : CharacterTest(InstallWeaponTestContent) {}

  // Steps until `done` holds, at most `seconds`; the seconds it took, or -1.
  float StepUntil(const std::function<bool()>& done, float seconds = 5.0f) {
    for (int frame = 0; frame * STEP <= seconds; ++frame) {
      if (done()) return static_cast<float>(frame) * STEP;
      Step();
    }
    return -1.0f;
  }

  WeaponPool& Pool() {
    if (pool_ == nullptr) {
      pool_ = E().CreateObject("Pool")->AddComponent<WeaponPool>();
      pool_->prefab = "PooledWeapon";
    }
    return *pool_;
  }
  Weapon& Throw(engine::Vec2 from, float direction) {
    engine::GameObject* object = Pool().InitWeapon(from, direction, "Sprites/Kunai", "");
    EXPECT_NE(object, nullptr);
    return *object->GetComponent<Weapon>();
  }
  // Throws and waits until the weapon is stuck (true) or gone.
  Weapon& ThrowAndStick(engine::Vec2 from, float direction) {
    Weapon& weapon = Throw(from, direction);
    EXPECT_GE(StepUntil([&] { return !weapon.IsFlying() || !weapon.gameObject().ActiveSelf(); }), 0.0f);
    EXPECT_FALSE(weapon.IsFlying());
    return weapon;
  }

  // A plain dynamic box.
  engine::Rigidbody2D& Crate(engine::Vec2 at, engine::Vec2 size, std::string_view layer = "Default") {
    engine::GameObject* object = E().CreateObject("Crate");
    object->SetLayer(engine::Layers::NameToLayer(layer));
    object->transform().SetPosition({at.x, at.y, 0.0f});
    auto* body = object->AddComponent<engine::Rigidbody2D>();
    body->freezeRotation = true;
    object->AddComponent<engine::BoxCollider2D>()->size = size;
    return *body;
  }

 private:
  WeaponPool* pool_ = nullptr;
};

// Game clients with the weapon and rope content and "MainScene" loaded, in one room.
class WeaponRoomTest : public CharacterRoomTest {
 protected:
  using Client = test_support::RoomClient;

  // A client in the room (the first creates it); every member sees every other on return.
  Client& Join(const std::string& nickname) {
    platform::multiplayer::RoomOptions options;
    options.MaxPlayers = 8;
    return room.Enter(nickname, Game(InstallWeaponTestContent, "MainScene"), options);
  }
};

}  // namespace game::testing
