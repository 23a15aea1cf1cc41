// The ranked search window against the room server of the shared test room.
#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/core/Application.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "game/core/Constants.h"
#include "game/screens/ranks/RankTierWindow.h"
#include "tests/game/ranked/RankedFixture.h"
#include "tests/support/Screenshots.h"

namespace game::testing {
namespace {

namespace mp = platform::multiplayer;
using test_support::Transport;

// A ranked room: two seats in the filter lobby "rank", the creator's rating and id listed, no
// team, no trap phase, and a racing map drawn from 1 to the last, never the random entry 0.
TEST(RankRoomOptionsTest, TwoSeatsAListedCreatorAndNeverTheRandomMap) {
  std::mt19937 random(2024);
  std::set<std::int32_t> maps;
  for (int i = 0; i < 400; ++i) {
    const mp::RoomOptions options = RankGameWindow::RankRoomOptions(1234, "ABC", random);
    maps.insert(*options.CustomRoomProperties.at("map").GetInt());
  }
  const auto last = static_cast<std::int32_t>(Constants::RacingMaps.size()) - 1;
  EXPECT_EQ(*maps.begin(), 1) << "never 0";
  EXPECT_EQ(*maps.rbegin(), last);
  EXPECT_EQ(maps.size(), static_cast<std::size_t>(last)) << "every real map can be drawn";

  const mp::RoomOptions options = RankGameWindow::RankRoomOptions(1234, "ABC", random);
  EXPECT_EQ(options.MaxPlayers, 2);
  EXPECT_EQ(options.CustomRoomProperties.at("C0"), mp::Value(1234));
  EXPECT_EQ(options.CustomRoomProperties.at("C1"), mp::Value("ABC"));
  EXPECT_EQ(options.CustomRoomProperties.at("isTeam"), mp::Value(false));
  EXPECT_EQ(options.CustomRoomProperties.at("isTrap"), mp::Value(false));
  EXPECT_FALSE(options.CustomRoomProperties.contains("mode")) << "a racing room";
  EXPECT_EQ(options.CustomRoomPropertiesForLobby, (std::vector<std::string>{"C0", "C1", "map", "isTeam", "isTrap"}));
  EXPECT_EQ(RankGameWindow::RankLobby(), mp::Lobby("rank", protocol::LobbyType::SqlFilter));
}

// A player rated 1000 joins a waiting creator rated 851 to 1149; one rated 850 or 1150 is no
// candidate: the player creates a room and waits. (The player's own rooms are left out by the
// filter's id clause, which the network vocabulary's tests hold against the server's filter: one
// account cannot be connected twice to wait in a room of its own while it searches.)
TEST_F(RankedTest, TheBandIsStrictlyWithin150Points) {
  Client& me = Add("me", 1000);
  struct Case {
    std::int32_t creator;
    bool candidate;
  };
  for (const Case& c : {Case{851, true}, Case{1149, true}, Case{850, false}, Case{1150, false}}) {
    SCOPED_TRACE("creator rated " + std::to_string(c.creator));
    mp::MultiplayerClient& rival = Rival(c.creator, "account-rival" + std::to_string(c.creator), me.S().GameVersion());
    Press(me, "Search");
    ASSERT_TRUE(room.StepUntil([&] { return me.S().InRoom() && (c.candidate || Waiting(me)); }));
    if (c.candidate) {
      EXPECT_EQ(me.S().CurrentRoom()->Name(), rival.CurrentRoom()->Name()) << "joined the waiting creator";
      EXPECT_FALSE(me.window->isWaiting);
      me.S().LeaveRoom();
    } else {
      EXPECT_NE(me.S().CurrentRoom()->Name(), rival.CurrentRoom()->Name());
      EXPECT_EQ(me.S().CurrentRoom()->PlayerCount(), 1);
      Press(me, "Search");  // cancels
    }
    ASSERT_TRUE(room.StepUntil([&] { return !me.S().InRoom() && me.S().IsConnectedAndReady() && Idle(me); }));
    rival.LeaveRoom();
    ASSERT_TRUE(room.StepUntil([&] { return !rival.InRoom(); }));
  }
}

// Two players searching at once with no room open both create a room and wait; neither finds
// the other's until one cancels and searches again. Then the waiting creator loads the
// ranked match scene and the joiner follows. In memory and over real sockets.
class RankedMatchTest : public RankedTest, public ::testing::WithParamInterface<Transport> {
 protected:
  RankedMatchTest() : RankedTest({.transport = GetParam()}) {}
};

TEST_P(RankedMatchTest, SimultaneousSearchesWaitUntilOneSearchesAgain) {
  Client& alice = Add("alice", 1000);
  Client& bob = Add("bob", 1100);
  Press(alice, "Search");
  Press(bob, "Search");
  ASSERT_TRUE(room.StepUntil([&] { return Waiting(alice) && Waiting(bob); }));
  room.StepSeconds(1.0f);
  ASSERT_TRUE(Waiting(alice) && Waiting(bob)) << "neither found the other's room";
  EXPECT_NE(alice.S().CurrentRoom()->Name(), bob.S().CurrentRoom()->Name());
  for (Client* client : {&alice, &bob}) {
    const mp::Room& own = *client->S().CurrentRoom();
    EXPECT_EQ(own.MaxPlayers(), 2);
    EXPECT_EQ(own.InLobby(), RankGameWindow::RankLobby());
    EXPECT_EQ(*own.Property("C0"), mp::Value(client->backend->rating));
    EXPECT_EQ(*own.Property("C1"), mp::Value(client->backend->id));
    const std::int32_t map = *own.Property("map")->GetInt();
    EXPECT_TRUE(map >= 1 && map < static_cast<std::int32_t>(Constants::RacingMaps.size())) << map;
  }

  Press(bob, "Search");  // cancel
  ASSERT_TRUE(room.StepUntil([&] { return !bob.S().InRoom() && bob.S().IsConnectedAndReady() && Idle(bob); }));
  EXPECT_TRUE(Waiting(alice));
  Press(bob, "Search");
  ASSERT_TRUE(room.StepUntil([&] {
    return alice.E().ActiveSceneName() == SceneNames::RACING_RANK &&
           bob.E().ActiveSceneName() == SceneNames::RACING_RANK;
  })) << "alice is in "
      << alice.E().ActiveSceneName() << ", bob in " << bob.E().ActiveSceneName();
  EXPECT_TRUE(alice.S().IsMasterClient());
  EXPECT_EQ(alice.S().CurrentRoom()->PlayerCount(), 2);
  EXPECT_EQ(alice.backend->deviceChecks, 3) << "opening, searching, and the opponent's arrival";
}

INSTANTIATE_TEST_SUITE_P(Transports, RankedMatchTest, ::testing::Values(Transport::InMemory, Transport::Enet),
                         test_support::TransportName);

// Refusals: a failed random join other than "no match" and a refused room creation are
// toasted and leave the window idle; a failed device check closes the window (disconnecting)
// at the search and keeps it closed at opening.
TEST_F(RankedTest, RefusalsAreToastedAndLeaveTheWindowIdle) {
  Client& me = Add("me");
  room.Run(me, [&] { me.window->OnJoinRandomFailed(mp::ErrorCode::InvalidFilter, "filter does not parse"); });
  room.StepSeconds(0.3f);
  EXPECT_TRUE(Toasted(RankGameWindow::MATCH_FAILED));
  EXPECT_FALSE(me.S().InRoom()) << "no room is created for another error";
  EXPECT_TRUE(Idle(me));
}

class RankedFullServerTest : public RankedTest {
 protected:
  static test_support::ClientRoom::Options OneRoom() {
    test_support::ClientRoom::Options options;
    options.server.maxRooms = 1;
    return options;
  }
  RankedFullServerTest() : RankedTest(OneRoom()) {}
};

TEST_F(RankedFullServerTest, ARefusedRoomIsToastedAndTheWindowStaysIdle) {
  Client& me = Add("me");
  mp::MultiplayerClient& other = room.AddSession();
  other.Connect(test_support::ClientRoom::Ticket("other"), me.S().GameVersion());
  ASSERT_TRUE(room.StepUntil([&] { return other.IsConnectedAndReady(); }));
  other.CreateRoom("normal", {});
  ASSERT_TRUE(room.StepUntil([&] { return other.InRoom(); }));
  Press(me, "Search");
  ASSERT_TRUE(room.StepUntil([] { return Toasted(RankGameWindow::CREATE_FAILED); }));
  EXPECT_FALSE(me.S().InRoom());
  EXPECT_TRUE(Idle(me));
}

TEST_F(RankedTest, AFailedDeviceCheckClosesTheWindow) {
  Client& me = Add("me");
  me.backend->sameDevice = false;
  Press(me, "Search");
  ASSERT_TRUE(room.StepUntil([&] { return !me.window->IsShown(); }));
  EXPECT_FALSE(me.S().IsConnected()) << "closing the window disconnects";
  room.Run(me, [&] { me.window->Show(); });
  room.StepSeconds(0.3f);
  EXPECT_FALSE(me.window->IsShown()) << "a failed check keeps the window closed";
}

// The tier button opens the rating's leaderboard.
TEST_F(RankedTest, TheTierButtonOpensTheRatingBoard) {
  Client& me = Add("me");
  Press(me, "Tier");
  ASSERT_TRUE(room.StepUntil([&] { return me.window->rankTierWindow && me.window->rankTierWindow->IsShown(); }));
  EXPECT_EQ(me.window->rankTierWindow->statName, "rank");
}

// The window idle and searching on the game's default 540 x 1110 screen; saved into
// $NINJA_SCREEN_SHOTS when it names a folder.
TEST_F(RankedTest, Screens) {
  Client& me = Add("me");
  engine::Renderer renderer(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
  me.E().OwnedModule<engine::RenderModule>().SetTarget(&renderer);
  auto save = [&](const char* name) {
    room.Step(2);
    test_support::SaveScreenshot(renderer, name);
  };
  save("ranked-idle.png");
  Press(me, "Search");
  ASSERT_TRUE(room.StepUntil([&] { return Waiting(me); }));
  save("ranked-searching.png");
  me.E().OwnedModule<engine::RenderModule>().SetTarget(nullptr);
}

}  // namespace
}  // namespace game::testing
