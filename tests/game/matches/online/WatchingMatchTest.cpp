// Watching a match: a spectator traces the players' ninjas in actor order, both ways round,
// at most once per half second; ninjas the room runs cannot be traced; with nobody left to
// watch the view is free.
#include "tests/game/matches/online/MatchFixture.h"

namespace game::testing {
namespace {

class SpectatingTest : public MatchTest {
 protected:
  // Tracing as the spectator's keys ask for it, after the half-second limit.
  std::string Trace(Client& watcher, float direction) {
    room.StepSeconds(SpectatorHelper::SWITCH_DELAY);
    room.Run(watcher, [&watcher, direction] { watcher.M().spectatorHelper->SetTracingMode(direction); });
    return Watched(watcher);
  }
  static std::string Watched(const Client& watcher) {
    const Ninja* watched = watcher.M().spectatorHelper->watchedNinja.Get();
    return watched != nullptr ? watched->PlayerName : "<none>";
  }
  // A bare session that takes the next actor number in the room and leaves again.
  void TakeActorNumber(const std::string& version) {
    mp::MultiplayerClient& session = room.AddSession();
    session.Connect(test_support::ClientRoom::Ticket("passer" + std::to_string(++passers_)), version);
    ASSERT_TRUE(room.StepUntil([&] { return session.IsConnectedAndReady(); }));
    session.JoinRoom(test_support::ClientRoom::ROOM);
    ASSERT_TRUE(room.StepUntil([&] { return session.InRoom() && room.EveryoneSeesEveryone(); }));
    session.LeaveRoom();
    ASSERT_TRUE(room.StepUntil([&] { return !session.InRoom() && room.EveryoneSeesEveryone(); }));
  }

 private:
  int passers_ = 0;
};

TEST_F(SpectatingTest, TheDirectionKeysGoRoundThePlayersInActorOrder) {
  Client& erin = Enter("erin", {}, false);  // actor 1, the master
  const std::string version = erin.S().GameVersion();
  Client& alice = Enter("alice");  // 2
  TakeActorNumber(version);        // 3
  TakeActorNumber(version);        // 4
  Client& bob = Enter("bob");      // 5
  TakeActorNumber(version);        // 6
  Client& carol = Enter("carol");  // 7
  ASSERT_EQ(alice.S().LocalPlayer()->ActorNumber(), 2);
  ASSERT_EQ(bob.S().LocalPlayer()->ActorNumber(), 5);
  ASSERT_EQ(carol.S().LocalPlayer()->ActorNumber(), 7);
  StartRace(erin);
  EXPECT_EQ(erin.M().spectatorHelper->SpecMode, SpectatorHelper::Mode::Tracing) << "from the start countdown";
  EXPECT_EQ(Watched(erin), "alice");
  EXPECT_EQ(erin.Text("Panel/SpectateMessage"),
            "<size=100>\"alice\" 관전 중</size>\n<size=60>방향키: 관전자 변경</size>\n<size=60>공격키: 자유 관전 "
            "모드</size>");
  const std::vector<std::pair<float, std::string>> keys{{1.0f, "bob"}, {1.0f, "carol"},  {1.0f, "alice"},
                                                        {1.0f, "bob"}, {-1.0f, "alice"}, {-1.0f, "carol"}};
  for (const auto& [direction, expected] : keys) EXPECT_EQ(Trace(erin, direction), expected) << direction;

  // Within half a second of a switch the camera stays.
  room.Run(erin, [&] { erin.M().spectatorHelper->SetTracingMode(1.0f); });
  EXPECT_EQ(Watched(erin), "carol");
  // The traced player finishes: the camera moves on to the next one.
  room.StepSeconds(SpectatorHelper::SWITCH_DELAY);
  Finish(carol);
  EXPECT_EQ(Watched(erin), "alice");
  (void)bob;
}

// With alice traced and bob the only other ninja: a key moves to bob only while bob's own
// client runs his ninja (one the room runs for a client in the background has no owner).
struct OtherNinja {
  const char* name;
  bool bobInBackground;
  const char* expected;
};

class OtherNinjaTest : public SpectatingTest, public ::testing::WithParamInterface<OtherNinja> {};

TEST_P(OtherNinjaTest, ARoomRunNinjaIsNotTraced) {
  Client& erin = Enter("erin", {}, false);
  Enter("alice");
  Client& bob = Enter("bob");
  StartRace(erin);
  ASSERT_EQ(Watched(erin), "alice");
  if (GetParam().bobInBackground) {
    room.Run(bob, [&] { bob.E().SetApplicationPaused(true); });
    ASSERT_TRUE(room.StepUntil([&] {
      for (engine::GameObject* root : erin.E().RootObjects()) {
        for (Ninja* ninja : root->GetComponentsInChildren<Ninja>()) {
          if (ninja->PlayerName == "bob") return ninja->networkView()->Owner() == nullptr;
        }
      }
      return false;
    }));
  }
  EXPECT_EQ(Trace(erin, 1.0f), GetParam().expected);
  EXPECT_EQ(Trace(erin, -1.0f), "alice") << "back again, or never away";
}

INSTANTIATE_TEST_SUITE_P(Cases, OtherNinjaTest,
                         ::testing::Values(OtherNinja{"BobPlays", false, "bob"},
                                           OtherNinja{"BobInTheBackground", true, "alice"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SpectatingTest, WithOneOtherNinjaTheKeysChangeNothingAndWithNoPlayersTheViewIsFree) {
  Client& erin = Enter("erin", {}, false);
  Client& alice = Enter("alice");
  StartRace(erin);
  ASSERT_EQ(Watched(erin), "alice");
  EXPECT_EQ(Trace(erin, 1.0f), "alice");
  EXPECT_EQ(Trace(erin, -1.0f), "alice");
  Leave(alice);
  EXPECT_EQ(Trace(erin, 1.0f), "<none>");
  EXPECT_EQ(erin.M().spectatorHelper->SpecMode, SpectatorHelper::Mode::Free);
  EXPECT_EQ(erin.Text("Panel/SpectateMessage"),
            "<size=100>자유 관전 중</size>\n<size=60>공격키: 추적 관전 모드</size>");
}

}  // namespace
}  // namespace game::testing
