#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level_objects/DroppedStone.h"
#include "game/level_objects/Fire.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/NetworkView.h"
#include "tests/game/matches/SuddenAttackFixture.h"
#include "tests/support/room/ClientRoom.h"

namespace game {
namespace {

using platform::multiplayer::NetworkView;

// A game client of the room with the arena loaded.
struct ArenaClient : test_support::RoomClient {
  game::testing::Arena arena;
};

// Two game clients in one room of the shared in-memory room, each with the arena loaded before
// it connects: "alice" made the room and is its master client, "bob" joined it.
class SuddenAttackRoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::ClientOptions game;
    game.install = game::testing::InstallSuddenAttackContent;
    game.scene = "Arena";
    platform::multiplayer::RoomOptions options;
    options.MaxPlayers = 4;
    for (const char* nickname : {"alice", "bob"}) {
      ArenaClient& client = room.AddClient<ArenaClient>(nickname, game);
      client.arena = game::testing::Arena::Load(client.E());
      ASSERT_TRUE(room.Connect(client));
    }
    ASSERT_TRUE(room.CreateRoom(Alice(), test_support::ClientRoom::ROOM, options));
    ASSERT_TRUE(room.JoinRoom(Bob()));
    ASSERT_TRUE(Alice().S().IsMasterClient());
  }

  ArenaClient& Alice() { return *room.Clients<ArenaClient>().at(0); }
  ArenaClient& Bob() { return *room.Clients<ArenaClient>().at(1); }

  test_support::ClientRoom room;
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
    for (ArenaClient* client : room.Clients<ArenaClient>()) {
      SuddenAttack* attack = c.pick(client->arena);
      client->E().Post([attack, isLeft = c.isLeft] { attack->Operate({8.0f, 3.0f, 0.0f}, isLeft); });
    }
    // Every networked object of the kind each client has had, by view id, until the stone has
    // fallen and the flame has crossed the map (its creator removes it after 4.6 s).
    std::set<int> aliceIds, bobIds;
    std::int32_t aliceOwner = 0;
    bool bobHidBeforeItsCopy = false;
    for (int frame = 0; frame < room.Frames(7.2f); ++frame) {
      room.Step();
      for (engine::GameObject* object : c.made(Alice().E())) {
        const NetworkView* view = object->GetComponent<NetworkView>();
        ASSERT_NE(view, nullptr);
        aliceIds.insert(view->ViewID);
        aliceOwner = view->OwnerActorNr();
      }
      for (engine::GameObject* object : c.made(Bob().E())) {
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
    EXPECT_TRUE(c.made(Alice().E()).empty()) << "removed for everyone";
    EXPECT_TRUE(c.made(Bob().E()).empty());
  }
}

}  // namespace
}  // namespace game
