#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioDevice.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/DataLoader.h"
#include "engine/headless/HeadlessHarness.h"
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
#include "game/character/WeaponContent.h"
#include "game/core/CoreContent.h"
#include "game/core/Managers.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/NetworkView.h"
#include "platform/multiplayer/Register.h"
#include "services/room/LoopbackNetwork.h"
#include "services/room/ServerLog.h"
#include "tests/support/Frame.h"
#include "tests/support/ScratchFolder.h"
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

// One engine, one fixed step per frame, the bootstrap (settings on a scratch file, sound on
// the silent device), a test map and ninjas made from the "Ninja" template, steered through
// a bare GameController fed by the desktop keys.
class NinjaTest : public ::testing::Test {
 protected:
  static constexpr float STEP = test_support::FRAME;
  static constexpr float FLOOR = 1.0f;  // the test maps' walking surface

  NinjaTest() {
    harness = std::make_unique<engine::HeadlessHarness>(
        engine::HeadlessHarness::Options{.frameTime = STEP, .settingsFile = dir_.Path("settings.json")});
    sink_ = std::make_unique<engine::ScopedLogSink>([this](const engine::LogRecord& record) {
      if (record.level == engine::LogLevel::Error) errors.push_back(record.text);
    });
    InstallNinjaContent(E());
    E().LoadSceneNow("MainScene");
  }
  ~NinjaTest() override {
    sink_.reset();
    harness.reset();
  }

  engine::Engine& E() { return harness->GetEngine(); }
  void Step(int frames = 1) { harness->Step(frames); }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / STEP + 0.5f)); }

  engine::GameObject* LoadMap(std::string_view map) {
    engine::GameObject* root = E().Instantiate(map);
    EXPECT_NE(root, nullptr) << map;
    return root;
  }

  // A ninja standing on the floor at x (settled for half a second), with a controller.
  Ninja& Spawn(float x, bool withController = true) {
    engine::GameObject* object = E().Instantiate("Ninja", {x, FLOOR + 0.6f, 0.0f});
    EXPECT_NE(object, nullptr);
    Ninja* ninja = object->GetComponent<Ninja>();
    EXPECT_NE(ninja, nullptr);
    if (withController) {
      if (controller_ == nullptr) controller_ = E().CreateObject("Controller")->AddComponent<GameController>();
      ninja->controller = controller_;
    }
    StepSeconds(0.5f);
    EXPECT_TRUE(errors.empty()) << "the template and the map build cleanly: " << errors.front();
    return *ninja;
  }

  // Holds or releases a desktop key; it takes effect from the next frame.
  void Hold(engine::Key key, bool down = true) { E().Input().QueueKey(key, down); }
  void Release(engine::Key key) { Hold(key, false); }

  static float Bottom(const Ninja& ninja) { return ninja.Box()->Bounds().min.y; }
  static engine::Vec2 Velocity(const Ninja& ninja) { return ninja.Body()->Velocity(); }

  int Plays(std::string_view clipPart) const {
    const auto& records = harness->Audio().Records();
    return static_cast<int>(std::count_if(records.begin(), records.end(),
                                          [&](const auto& r) { return r.clip.find(clipPart) != std::string::npos; }));
  }

  std::unique_ptr<engine::HeadlessHarness> harness;
  std::vector<std::string> errors;

 private:
  test_support::ScratchFolder dir_{"ninja"};
  std::unique_ptr<engine::ScopedLogSink> sink_;
  GameController* controller_ = nullptr;
};

// Two or more game clients (one engine each, with the ninja's content) in one room on the
// in-memory room server, each with the test map loaded and a ninja of its own made through
// the service from the "Ninja" template. Frames are 20 ms, one fixed step each.
class NinjaRoomTest : public ::testing::Test {
 protected:
  static constexpr std::int64_t FRAME_MS = 20;
  static constexpr float FRAME = 0.02f;

  struct Client {
    std::unique_ptr<engine::Engine> engine;
    platform::multiplayer::MultiplayerService* service = nullptr;
    GameController* controller = nullptr;
    Ninja* own = nullptr;
    engine::Engine& E() { return *engine; }
    platform::multiplayer::MultiplayerService& S() { return *service; }
  };

  void SetUp() override {
    roomserver::ServerLog::SetStderrEnabled(false);
    sink_ = std::make_unique<engine::ScopedLogSink>([this](const engine::LogRecord& record) {
      if (record.level == engine::LogLevel::Error) errors.push_back(record.text);
    });
  }
  void TearDown() override {
    clients.clear();
    sink_.reset();
    roomserver::ServerLog::SetStderrEnabled(true);
  }

  Client& AddClient(const std::string& nickname) {
    auto client = std::make_unique<Client>();
    client->engine = std::make_unique<engine::Engine>();
    engine::Engine& e = *client->engine;
    InstallNinjaContent(e);
    e.Scenes().Register("Arena", [](engine::Engine&) {});
    e.LoadSceneNow("Arena");
    client->service = &platform::multiplayer::MultiplayerService::Of(e);
    client->S().SetNickName(nickname);
    client->S().SetClock([this] { return network_.Now(); });
    client->S().SetTransportFactory([this] { return network_.CreateClient(); });
    client->controller = e.CreateObject("Controller")->AddComponent<GameController>();
    clients.push_back(std::move(client));
    return *clients.back();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      network_.Advance(FRAME_MS, FRAME_MS);
      for (auto& client : clients) client->engine->RunFrame(FRAME);
    }
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / FRAME + 0.5f)); }
  template <class F>
  bool StepUntil(F done, int frames = 300) {
    for (int i = 0; i < frames && !done(); ++i) Step();
    return done();
  }
  // Runs `work` inside the client's next frame (where the room helpers read that client).
  template <class F>
  void InFrame(Client& client, F work) {
    client.E().Post(std::move(work));
    Step();
  }

  // `names` join one room (the first creates it with `roomProperties`), each builds the map
  // and its own ninja at x = 3, 6, 9 ... facing right, and every client sees every ninja.
  void Join(const std::vector<std::string>& names, platform::multiplayer::Properties roomProperties = {},
            bool keepObjectsOfLeavers = false) {
    for (const std::string& name : names) {
      Client& client = AddClient(name);
      ASSERT_TRUE(client.S().ConnectUsingSettings());
      ASSERT_TRUE(StepUntil([&] { return client.S().IsConnectedAndReady(); }));
      if (clients.size() == 1) {
        platform::multiplayer::RoomOptions options;
        options.MaxPlayers = 6;
        options.CustomRoomProperties = roomProperties;
        options.CleanupCacheOnLeave = !keepObjectsOfLeavers;
        ASSERT_TRUE(client.S().CreateRoom("room", options));
      } else {
        ASSERT_TRUE(client.S().JoinRoom("room"));
      }
      ASSERT_TRUE(StepUntil([&] { return client.S().InRoom(); }));
    }
    float x = 3.0f;
    for (auto& client : clients) {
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
    ASSERT_TRUE(StepUntil([&] {
      for (auto& client : clients) {
        for (auto& other : clients) {
          if (NinjaOf(*client, other->S().NickName()) == nullptr) return false;
        }
      }
      return true;
    }));
    StepSeconds(0.5f);
  }

  // The copy of `name`'s ninja on `client`.
  static Ninja* NinjaOf(Client& client, const std::string& name) {
    for (engine::GameObject* root : client.E().RootObjects()) {
      if (Ninja* ninja = root->GetComponent<Ninja>(); ninja != nullptr && ninja->PlayerName == name) return ninja;
    }
    return nullptr;
  }

  void Hold(Client& client, engine::Key key, bool down = true) { client.E().Input().QueueKey(key, down); }

  std::vector<std::unique_ptr<Client>> clients;
  std::vector<std::string> errors;

 private:
  roomserver::LoopbackNetwork network_;
  std::unique_ptr<engine::ScopedLogSink> sink_;
};

}  // namespace game::testing
