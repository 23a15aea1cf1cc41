#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/level_objects/CaptureObjects.h"
#include "game/level_objects/FailedWhenAttacked.h"
#include "game/level_objects/Quest.h"
#include "game/level_objects/Questables.h"
#include "game/level_objects/SuccessContact.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/NetworkView.h"
#include "services/room/LoopbackNetwork.h"
#include "services/room/ServerLog.h"
#include "tests/game/level_objects/LevelObjectsFixture.h"

namespace game {
namespace {

using engine::Vec2;
using platform::multiplayer::MultiplayerService;
using platform::multiplayer::NetworkView;

constexpr std::string_view CRATE = "Test/Crate";

// A small networked body that floats where it is made.
engine::GameObject* BuildCrate(engine::Engine& engine) {
  engine::GameObject* crate = engine.CreateObject("Crate");
  crate->AddComponent<NetworkView>();
  auto* body = crate->AddComponent<engine::Rigidbody2D>();
  body->SetType(engine::BodyType::Dynamic);
  body->SetGravityScale(0.0f);
  crate->AddComponent<engine::BoxCollider2D>()->size = {0.5f, 0.5f};
  return crate;
}

// Two game clients in one room on the in-memory server: "alice" made the room (and is its
// master client), "bob" joined it.
class RoomReportersTest : public game::testing::LevelObjectsTest {
 protected:
  struct Client {
    std::unique_ptr<engine::Engine> engine;
    MultiplayerService& S() const { return MultiplayerService::Of(*engine); }
  };

  void SetUp() override {
    LevelObjectsTest::SetUp();
    roomserver::ServerLog::SetStderrEnabled(false);
    for (const char* nickname : {"alice", "bob"}) {
      Client& client = clients_.emplace_back(Client{std::make_unique<engine::Engine>()});
      client.engine->Scenes().Register("Scene", [](engine::Engine&) {});
      client.engine->LoadSceneNow("Scene");
      client.engine->Templates().Register(std::string(CRATE), BuildCrate);
      client.S().SetTransportFactory([this] { return network_.CreateClient(); });
      client.S().SetClock([this] { return network_.Now(); });
      client.S().SetNickName(nickname);
      ASSERT_TRUE(client.S().ConnectUsingSettings());
    }
    ASSERT_TRUE(StepUntil([&] { return Alice().S().IsConnectedAndReady() && Bob().S().IsConnectedAndReady(); }));
    platform::multiplayer::RoomOptions options;
    options.MaxPlayers = 4;
    ASSERT_TRUE(Alice().S().CreateRoom("room", options));
    ASSERT_TRUE(StepUntil([&] { return Alice().S().InRoom(); }));
    ASSERT_TRUE(Bob().S().JoinRoom("room"));
    ASSERT_TRUE(StepUntil([&] { return Bob().S().InRoom(); }));
    ASSERT_TRUE(StepUntil([&] { return Alice().S().CurrentRoom()->PlayerCount() == 2; }));
  }
  void TearDown() override {
    clients_.clear();
    roomserver::ServerLog::SetStderrEnabled(true);
    LevelObjectsTest::TearDown();
  }

  Client& Alice() { return clients_[0]; }
  Client& Bob() { return clients_[1]; }

  void StepRoom(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      network_.Advance(17, 17);
      for (Client& client : clients_) client.engine->RunFrame(0.017f);
    }
  }
  bool StepUntil(const std::function<bool()>& done, int frames = 300) {
    for (int i = 0; i < frames && !done(); ++i) StepRoom();
    return done();
  }
  // The view id of a crate `owner` makes at `position`, once every client has its copy.
  std::int32_t Crate(Client& owner, Vec2 position) {
    engine::GameObject* crate = owner.S().Instantiate(CRATE, {position.x, position.y, 0.0f});
    EXPECT_NE(crate, nullptr);
    if (crate == nullptr) return 0;
    const std::int32_t id = crate->GetComponent<NetworkView>()->ViewID;
    EXPECT_TRUE(StepUntil([&] { return Alice().S().GetView(id) != nullptr && Bob().S().GetView(id) != nullptr; }));
    return id;
  }

  roomserver::LoopbackNetwork network_;
  std::vector<Client> clients_;
};

TEST_F(RoomReportersTest, CaptureObjectsRemovesThisClientsOwnObjectsAndLeavesTheOthers) {
  const std::int32_t bobs = Crate(Bob(), {0.5f, 0.0f});
  const std::int32_t alices = Crate(Alice(), {-0.5f, 0.0f});
  // A local object without a network view is left alone in a room too.
  engine::Ref<engine::GameObject> local = Box(*Alice().engine, "Local", {1.0f, 1.0f}, {0.5f, 0.5f});
  local->AddComponent<engine::Rigidbody2D>()->SetGravityScale(0.0f);
  // Only alice's scene has the sink, around all three.
  Box(*Alice().engine, "Sink", {0.0f, 0.0f}, {4.0f, 4.0f}, GameLayers::DEFAULT, true)->AddComponent<CaptureObjects>();

  EXPECT_TRUE(StepUntil([&] { return Bob().S().GetView(alices) == nullptr; }));
  StepRoom(10);
  EXPECT_EQ(Alice().S().GetView(alices), nullptr);
  EXPECT_EQ(Bob().S().GetView(alices), nullptr);  // gone for everyone
  EXPECT_NE(Alice().S().GetView(bobs), nullptr);  // bob's own sink would take it, alice's does not
  EXPECT_NE(Bob().S().GetView(bobs), nullptr);
  EXPECT_TRUE(local);
  EXPECT_EQ(ErrorsContaining("Destroy"), 0u);  // no refused network destroy
}

TEST_F(RoomReportersTest, FailedWhenAttackedRaisesNothingInARoom) {
  game::testing::ObserverLog log;
  engine::GameObject* hostage = Box(*Alice().engine, "Hostage", {5.0f, 0.0f}, {1.0f, 2.0f}, GameLayers::DEFAULT, true);
  hostage->AddComponent<FailedWhenAttacked>();
  hostage->AddComponent<Quest>()->Id = 1;  // proves the hit arrived
  hostage->AddComponent<WeaponQuestable>();
  MakeKunai(*Alice().engine, {2.0f, 0.0f}, {8.0f, 0.0f}, false, "alice");
  EXPECT_TRUE(StepUntil([&] { return !log.quests.empty(); }, 60));
  StepRoom(5);
  EXPECT_TRUE(log.failures.empty());
}

TEST_F(RoomReportersTest, OnlyTheLocalNinjaFinishesAndWithTheLocalNickname) {
  game::testing::ObserverLog log;
  Box(*Alice().engine, "Finish", {0.0f, 0.0f}, {4.0f, 4.0f}, GameLayers::DEFAULT, true)
      ->AddComponent<SuccessContactObserver>();
  // Bob's runner reaches the marker as a copy on alice's client: it carries no subject there.
  Crate(Bob(), {0.5f, 0.0f});
  StepRoom(10);
  EXPECT_TRUE(log.successes.empty());

  const std::int32_t own = Crate(Alice(), {8.0f, 0.0f});
  engine::GameObject* runner = &Alice().S().GetView(own)->gameObject();
  runner->AddComponent<SuccessContactSubject>();  // as the match does for the local ninja
  runner->GetComponent<engine::Rigidbody2D>()->SetPosition({0.0f, 0.0f});
  EXPECT_TRUE(StepUntil([&] { return !log.successes.empty(); }, 30));
  EXPECT_EQ(log.successes, (std::vector<Achiever>{"alice"}));
}

}  // namespace
}  // namespace game
