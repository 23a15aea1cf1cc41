#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level_objects/DroppedStone.h"
#include "game/level_objects/Fire.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/NetworkView.h"
#include "services/room/LoopbackNetwork.h"
#include "services/room/ServerLog.h"
#include "tests/game/matches/SuddenAttackFixture.h"

namespace game {
namespace {

using platform::multiplayer::MultiplayerService;
using platform::multiplayer::NetworkView;

// Two game clients in one room on the in-memory server, each with the arena loaded:
// "alice" made the room and is its master client, "bob" joined it.
class SuddenAttackRoomTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 0.02f;

  struct Client {
    std::unique_ptr<engine::Engine> engine;
    game::testing::Arena arena;
    MultiplayerService& S() const { return MultiplayerService::Of(*engine); }
  };

  void SetUp() override {
    roomserver::ServerLog::SetStderrEnabled(false);
    for (const char* nickname : {"alice", "bob"}) {
      Client& client = clients_.emplace_back(Client{std::make_unique<engine::Engine>(), {}});
      game::testing::InstallSuddenAttackContent(*client.engine);
      client.engine->Scenes().Register("Arena", [](engine::Engine&) {});
      client.engine->LoadSceneNow("Arena");
      client.arena = game::testing::Arena::Load(*client.engine);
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
    ASSERT_TRUE(StepUntil([&] { return Bob().S().InRoom() && Alice().S().CurrentRoom()->PlayerCount() == 2; }));
    ASSERT_TRUE(Alice().S().IsMasterClient());
  }
  void TearDown() override {
    clients_.clear();
    roomserver::ServerLog::SetStderrEnabled(true);
  }

  Client& Alice() { return clients_[0]; }
  Client& Bob() { return clients_[1]; }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      network_.Advance(20, 20);
      for (Client& client : clients_) client.engine->RunFrame(FRAME);
    }
  }
  bool StepUntil(const std::function<bool()>& done, int frames = 300) {
    for (int i = 0; i < frames && !done(); ++i) Step();
    return done();
  }

  roomserver::LoopbackNetwork network_;
  std::vector<Client> clients_;
};

// The remote call reaches every client, which each run the attack; only the master's makes
// the stone or flame, and bob's copy of it comes through the service.
TEST_F(SuddenAttackRoomTest, TheStoneAndTheFlameAreCreatedOnceByTheMasterAndSeenByBoth) {
  struct Case {
    const char* kind;
    SuddenAttack* (*pick)(game::testing::Arena&);
    bool isLeft;
    bool flame;
    std::function<std::vector<engine::GameObject*>(engine::Engine&)> made;
  };
  auto stones = [](engine::Engine& in) {
    std::vector<engine::GameObject*> found;
    for (DroppedStone* stone : game::testing::AllOf<DroppedStone>(in)) found.push_back(&stone->gameObject());
    return found;
  };
  auto flames = [](engine::Engine& in) {
    std::vector<engine::GameObject*> found;
    for (Fire* fire : game::testing::AllOf<Fire>(in)) found.push_back(&fire->gameObject());
    return found;
  };
  const Case cases[] = {
      {"stone", [](game::testing::Arena& a) -> SuddenAttack* { return a.stone; }, false, false, stones},
      {"flame", [](game::testing::Arena& a) -> SuddenAttack* { return a.fire; }, false, true, flames},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    for (Client& client : clients_) {
      SuddenAttack* attack = c.pick(client.arena);
      client.engine->Post([attack, isLeft = c.isLeft] { attack->Operate({8.0f, 3.0f, 0.0f}, isLeft); });
    }
    // Every networked object of the kind each client has had, by view id, until the stone has
    // fallen and the flame has crossed the map (its creator removes it after 4.6 s).
    std::set<int> aliceIds, bobIds;
    std::int32_t aliceOwner = 0;
    bool bobHidBeforeItsCopy = false;
    for (int frame = 0; frame < 360; ++frame) {
      Step();
      for (engine::GameObject* object : c.made(*Alice().engine)) {
        const NetworkView* view = object->GetComponent<NetworkView>();
        ASSERT_NE(view, nullptr);
        aliceIds.insert(view->ViewID);
        aliceOwner = view->OwnerActorNr();
      }
      for (engine::GameObject* object : c.made(*Bob().engine)) {
        const NetworkView* view = object->GetComponent<NetworkView>();
        ASSERT_NE(view, nullptr);
        if (bobIds.insert(view->ViewID).second) {
          bobHidBeforeItsCopy = !c.pick(Bob().arena)->gameObject().ActiveSelf();
          if (c.flame) {
            EXPECT_LT(object->GetComponent<engine::Rigidbody2D>()->Velocity().x, 0.0f) << "the copy flies left";
          }
        }
      }
    }
    EXPECT_EQ(aliceIds.size(), 1u);
    EXPECT_EQ(bobIds, aliceIds);
    EXPECT_EQ(aliceOwner, Alice().S().LocalPlayer()->ActorNumber());
    EXPECT_TRUE(bobHidBeforeItsCopy) << "bob's attack ends by itself, creating nothing";
    EXPECT_FALSE(c.pick(Alice().arena)->gameObject().ActiveSelf());
    EXPECT_TRUE(c.made(*Alice().engine).empty()) << "removed for everyone";
    EXPECT_TRUE(c.made(*Bob().engine).empty());
  }
}

}  // namespace
}  // namespace game
