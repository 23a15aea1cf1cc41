#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/headless/HeadlessHarness.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/UISystem.h"
#include "game/character/GameController.h"
#include "game/character/Ninja.h"
#include "game/character/RopeContent.h"
#include "game/character/Weapon.h"
#include "game/character/WeaponPool.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "services/room/LoopbackNetwork.h"
#include "services/room/ServerLog.h"
#include "tests/game/character/NinjaFixture.h"
#include "tests/support/Frame.h"
#include "tests/support/ScratchFolder.h"

namespace game::testing {

// Everything the weapon and rope tests build: the ninja's content, the ropes, the test maps.
inline void InstallWeaponTestContent(engine::Engine& engine) {
  InstallNinjaContent(engine);
  InstallRopes(engine);
}

// One engine, one fixed step per frame, the game's templates and the test maps, and the
// error lines of the log.
class WeaponTest : public ::testing::Test {
 protected:
  static constexpr float STEP = test_support::FRAME;
  static constexpr float FLOOR = 1.0f;  // the test maps' walking surface

  WeaponTest() {
    harness = std::make_unique<engine::HeadlessHarness>(
        engine::HeadlessHarness::Options{.frameTime = STEP, .settingsFile = scratch_.Path() / "settings.json"});
    sink_ = std::make_unique<engine::ScopedLogSink>([this](const engine::LogRecord& record) {
      if (record.level == engine::LogLevel::Error) errors.push_back(record.text);
    });
    InstallWeaponTestContent(E());
    E().LoadSceneNow("MainScene");
  }
  ~WeaponTest() override {
    sink_.reset();
    harness.reset();
  }

  engine::Engine& E() { return harness->GetEngine(); }
  void Step(int frames = 1) { harness->Step(frames); }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / STEP + 0.5f)); }
  // Steps until `done` holds, at most `seconds`; the seconds it took, or -1.
  float StepUntil(const std::function<bool()>& done, float seconds = 5.0f) {
    for (int frame = 0; frame * STEP <= seconds; ++frame) {
      if (done()) return static_cast<float>(frame) * STEP;
      Step();
    }
    return -1.0f;
  }

  engine::GameObject* LoadMap(std::string_view map) {
    engine::GameObject* root = E().Instantiate(map);
    EXPECT_NE(root, nullptr) << map;
    return root;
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

  // A ninja from the "Ninja" template at `at`, with a bare controller (no input held).
  Ninja& SpawnNinja(engine::Vec2 at, bool withController = true) {
    engine::GameObject* object = E().Instantiate("Ninja", {at.x, at.y, 0.0f});
    EXPECT_NE(object, nullptr);
    Ninja* ninja = object->GetComponent<Ninja>();
    if (withController) {
      if (controller_ == nullptr) controller_ = E().CreateObject("Controller")->AddComponent<GameController>();
      ninja->controller = controller_;
    }
    return *ninja;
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

  std::unique_ptr<engine::HeadlessHarness> harness;
  std::vector<std::string> errors;

 private:
  test_support::ScratchFolder scratch_{"ninja-weapon"};
  std::unique_ptr<engine::ScopedLogSink> sink_;
  WeaponPool* pool_ = nullptr;
  GameController* controller_ = nullptr;
};

// Several game clients in one process, each an engine with its own multiplayer service, in one
// room on the in-memory server; every client steps one frame at a time together.
class WeaponRoomTest : public ::testing::Test {
 protected:
  static constexpr std::int64_t FRAME_MS = 17;

  struct Client {
    test_support::ScratchFolder scratch{"ninja-weapon"};
    std::unique_ptr<engine::Engine> engine;
    engine::Engine& E() { return *engine; }
    platform::multiplayer::MultiplayerService& S() { return platform::multiplayer::MultiplayerService::Of(*engine); }
  };

  WeaponRoomTest() {
    roomserver::ServerLog::SetStderrEnabled(false);
    sink_ = std::make_unique<engine::ScopedLogSink>([this](const engine::LogRecord& record) {
      if (record.level == engine::LogLevel::Error) errors.push_back(record.text);
    });
  }
  ~WeaponRoomTest() override {
    clients.clear();
    sink_.reset();
    roomserver::ServerLog::SetStderrEnabled(true);
  }

  // A client in the room "room" (the first creates it) with the scene "MainScene" loaded.
  Client& Join(const std::string& nickname) {
    auto client = std::make_unique<Client>();
    client->engine = std::make_unique<engine::Engine>(
        engine::EngineOptions{.settingsFile = client->scratch.Path() / "settings.json", .headless = true});
    engine::Engine& engine = *client->engine;
    InstallWeaponTestContent(engine);
    engine.LoadSceneNow("MainScene");
    // The ninja's name tag needs the UI module. Made here, before any network creation: a module
    // added while the engine walks its modules at the start of a frame (where network objects
    // arrive) would invalidate that walk.
    engine::UISystem::Of(engine);
    auto& service = client->S();
    service.SetTransportFactory([this] { return network_.CreateClient(); });
    service.SetClock([this] { return network_.Now(); });
    service.SetNickName(nickname);
    clients.push_back(std::move(client));
    Client& joined = *clients.back();
    EXPECT_TRUE(service.ConnectUsingSettings());
    EXPECT_TRUE(StepUntil([&] { return service.IsConnectedAndReady(); }));
    if (clients.size() == 1) {
      platform::multiplayer::RoomOptions options;
      options.MaxPlayers = 8;
      EXPECT_TRUE(service.CreateRoom("room", options));
    } else {
      EXPECT_TRUE(service.JoinRoom("room"));
    }
    EXPECT_TRUE(StepUntil([&] {
      for (auto& each : clients) {
        if (!each->S().InRoom() || each->S().CurrentRoom()->PlayerCount() != static_cast<int>(clients.size())) {
          return false;
        }
      }
      return true;
    })) << nickname
        << " did not get into the room";
    return joined;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      network_.Advance(FRAME_MS, FRAME_MS);
      for (auto& client : clients) client->engine->RunFrame(static_cast<float>(FRAME_MS) / 1000.0f);
    }
  }
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int frame = 0; frame < maxFrames && !done(); ++frame) Step();
    return done();
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 1000.0f / FRAME_MS + 0.5f)); }
  // Runs `work` inside the client's next frame, where the engine's clock, time and services
  // are that client's own, and returns after that frame.
  void Run(Client& client, std::function<void()> work) {
    client.E().Post(std::move(work));
    Step();
  }

  roomserver::LoopbackNetwork& Network() { return network_; }

  std::vector<std::unique_ptr<Client>> clients;
  std::vector<std::string> errors;

 private:
  roomserver::LoopbackNetwork network_;
  std::unique_ptr<engine::ScopedLogSink> sink_;
};

}  // namespace game::testing
