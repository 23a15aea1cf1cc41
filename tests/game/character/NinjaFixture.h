#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/DataLoader.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIComponents.h"
#include "game/character/ControlsContent.h"
#include "game/character/GameController.h"
#include "game/character/HeldRope.h"
#include "game/character/Ninja.h"
#include "game/character/NinjaContent.h"
#include "game/character/Weapon.h"
#include "game/character/WeaponContent.h"
#include "game/core/CoreContent.h"
#include "game/core/Managers.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/NetworkView.h"
#include "platform/multiplayer/Register.h"
#include "tests/game/character/CharacterFixture.h"
#include "tests/game/character/CharacterRoomFixture.h"
#include "tests/support/SourcePaths.h"

namespace game::testing {

// A rope stand-in: counts how often the ninja let go of it.
class FakeRope : public HeldRope {
 public:
  int destroyed = 0;
  void DestroyRope() override { ++destroyed; }
};

// Registers what the ninja template and the test maps need with the global registry.
inline void InstallNinjaContent(engine::Engine& engine) {
  InstallCore(engine);
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  engine::RegisterRenderComponents(registry);
  engine::RegisterUIComponents(registry);
  platform::multiplayer::Register(registry);
  RegisterControlComponents(registry);
  InstallWeapons(engine);
  InstallNinja(engine);
  for (const auto& [a, b] : Managers::IGNORED_LAYER_PAIRS) engine::Layers::IgnoreLayerCollision(a, b);
  // The game's templates first, then the test maps.
  engine::InstallDataTemplates(engine, {.assetDirectory = {},
                                        .components = nullptr,
                                        .mapRootComponent = "",
                                        .extraDirectories = {test_support::SourcePath("tests/maps").string()}});
}

// The ninja tests' engine: the ninja's content and a test map, ninjas made from the "Ninja"
// template steered through a bare GameController fed by the desktop keys.
class NinjaTest : public CharacterTest {
 protected:
  NinjaTest() : CharacterTest(InstallNinjaContent) {}

  // A ninja standing on the floor at x (settled for half a second), with a controller.
  Ninja& Spawn(float x, bool withController = true) {
    Ninja& ninja = SpawnNinja({x, FLOOR + 0.6f}, withController);
    StepSeconds(0.5f);
    EXPECT_TRUE(errors.empty()) << "the template and the map build cleanly: " << errors.front();
    return ninja;
  }

  // Holds or releases a desktop key; it takes effect from the next frame.
  void Hold(engine::Key key, bool down = true) { E().Input().QueueKey(key, down); }
  void Release(engine::Key key) { Hold(key, false); }

  static float Bottom(const Ninja& ninja) { return ninja.Box()->Bounds().min.y; }
  static engine::Vec2 Velocity(const Ninja& ninja) { return ninja.Body()->Velocity(); }

  // The weapons that are out (active), in creation order.
  std::vector<Weapon*> Weapons() {
    std::vector<Weapon*> out;
    for (engine::GameObject* root : E().RootObjects()) {
      for (Weapon* weapon : root->GetComponentsInChildren<Weapon>()) out.push_back(weapon);
    }
    return out;
  }

  int Plays(std::string_view clipPart) {
    const auto& records = harness.Audio().Records();
    return static_cast<int>(std::count_if(records.begin(), records.end(),
                                          [&](const auto& r) { return r.clip.find(clipPart) != std::string::npos; }));
  }
};

// Two or more game clients (one engine each, with the ninja's content) in one room, each with
// the test map loaded and a ninja of its own made through the service from the "Ninja" template.
class NinjaRoomTest : public CharacterRoomTest {
 protected:
  struct Client : test_support::RoomClient {
    GameController* controller = nullptr;
    Ninja* own = nullptr;
  };

  // A client named `nickname` in the room (the first creates it with `options`), with a
  // controller of its own and no ninja yet.
  Client& Enter(const std::string& nickname, const platform::multiplayer::RoomOptions& options = {}) {
    Client& client = room.Enter<Client>(nickname, Game(InstallNinjaContent, "Arena"), options);
    client.controller = client.E().CreateObject("Controller")->AddComponent<GameController>();
    return client;
  }

  // `names` join one room (the first creates it with `roomProperties`), each builds the map
  // and its own ninja at x = 3, 6, 9 ... facing right, and every client sees every ninja.
  void Join(const std::vector<std::string>& names, platform::multiplayer::Properties roomProperties = {},
            bool keepObjectsOfLeavers = false) {
    platform::multiplayer::RoomOptions options;
    options.MaxPlayers = 6;
    options.CustomRoomProperties = roomProperties;
    options.CleanupCacheOnLeave = !keepObjectsOfLeavers;
    for (const std::string& name : names) Enter(name, options);
    ASSERT_FALSE(::testing::Test::HasFailure()) << "not everyone got into the room";
    float x = 3.0f;
    for (Client* client : Clients()) {
      ASSERT_NE(client->E().Instantiate("Flat"), nullptr);
      engine::GameObject* object = client->S().Instantiate(
          "Ninja", {x, 1.6f, 0.0f}, 0.0f, 0,
          platform::multiplayer::ValueArray{platform::multiplayer::ToValue(client->S().NickName()),
                                            platform::multiplayer::ToValue(std::string("Yusung"))});
      ASSERT_NE(object, nullptr);
      client->own = object->GetComponent<Ninja>();
      client->own->controller = client->controller;
      x += 3.0f;
    }
    ASSERT_TRUE(room.StepUntil([&] {
      for (Client* client : Clients()) {
        for (Client* other : Clients()) {
          if (NinjaOf(*client, other->S().NickName()) == nullptr) return false;
        }
      }
      return true;
    }));
    room.StepSeconds(0.5f);
  }

  std::vector<Client*> Clients() const { return room.Clients<Client>(); }

  // The copy of `name`'s ninja on `client`.
  static Ninja* NinjaOf(Client& client, const std::string& name) {
    for (engine::GameObject* root : client.E().RootObjects()) {
      if (Ninja* ninja = root->GetComponent<Ninja>(); ninja != nullptr && ninja->PlayerName == name) return ninja;
    }
    return nullptr;
  }

  static void Hold(Client& client, engine::Key key, bool down = true) { client.E().Input().QueueKey(key, down); }

  // The master client (the first in) puts `client` in `team`, as a team room's master does;
  // the change reaches everyone within a few frames.
  bool AssignTeam(const Client& client, int team) {
    const platform::multiplayer::Room* joined = Clients().front()->S().CurrentRoom();
    const platform::multiplayer::Player* seen =
        joined != nullptr ? joined->GetPlayer(client.S().LocalPlayer()->ActorNumber()) : nullptr;
    return seen != nullptr && seen->SetCustomProperties({{"team", platform::multiplayer::Value(team)}});
  }
};

}  // namespace game::testing
