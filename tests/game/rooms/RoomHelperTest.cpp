/*
 * Tests what the game reads from a room: mode, map, team setting, and who plays, watches, is ready
 * or belongs to which team. RoomHelper's functions take no room argument and look at the local
 * client's current one, so each test first brings that room into the wanted state through the
 * fixture. Changes made by other members count only once the local client has seen them.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/rooms/PlayerHelper.h"
#include "game/rooms/RoomHelper.h"
#include "tests/game/rooms/RoomFixture.h"

namespace game::testing {
namespace {

// Keeps the order of the list, so the comparisons below check order as well as membership.
std::vector<std::string> Names(const std::vector<Player*>& players) {
  std::vector<std::string> names;
  for (const Player* player : players) names.push_back(player->NickName());
  return names;
}

using RoomHelperTest = RoomFixture;

// No room is created here, so every call has to cope with the lack of one.
TEST_F(RoomHelperTest, WithoutARoomEverythingReadsAsAnEmptySoloRacingRoom) {
  EXPECT_EQ(RoomHelper::GameMode(), RoomHelper::Mode::Racing);
  EXPECT_EQ(RoomHelper::GameModeToString(), "Racing");
  EXPECT_EQ(RoomHelper::GetMapNumber(), 0);
  EXPECT_TRUE(RoomHelper::IsSoloGame());
  EXPECT_EQ(RoomHelper::MaxPlayers(), 0);
  EXPECT_TRUE(RoomHelper::Players().empty());
  EXPECT_EQ(RoomHelper::SpectatorsCount(), 0);
}

TEST_F(RoomHelperTest, ModeMapAndTeamReadTheRoomProperties) {
  CreateRoom(6);
  EXPECT_TRUE(RoomHelper::IsSoloGame()) << "no property set";
  // The room was created for 6 but reports 4 players: the figure is less than the room's
  // occupancy.
  EXPECT_EQ(RoomHelper::MaxPlayers(), 4);
  struct Case {
    const char* what;
    protocol::ValueMap properties;
    RoomHelper::Mode mode;
    int map;
    bool solo;
  };
  // The cases build on each other, because SetRoom leaves unnamed keys alone. Map 2 from the first
  // case still holds in the fourth; the fifth removes it with a null value, so the map reads 0
  // from there on. The same case sets isTeam to true, which is why the last one is not solo
  // either.
  const Case cases[] = {
      {"survival",
       {{"mode", Value(std::int32_t{1})}, {"map", Value(std::int32_t{2})}},
       RoomHelper::Mode::Survival,
       2,
       true},
      {"a mode of 2 is racing", {{"mode", Value(std::int32_t{2})}}, RoomHelper::Mode::Racing, 2, true},
      {"a byte 1 is not the int 1", {{"mode", Value(std::uint8_t{1})}}, RoomHelper::Mode::Racing, 2, true},
      {"no mode is racing", {{"mode", Value()}, {"isTeam", Value(false)}}, RoomHelper::Mode::Racing, 2, true},
      {"a team room", {{"isTeam", Value(true)}, {"map", Value()}}, RoomHelper::Mode::Racing, 0, false},
      {"survival as text", {{"mode", Value("1")}}, RoomHelper::Mode::Racing, 0, false},
  };
  for (const Case& c : cases) {
    SetRoom(c.properties);
    EXPECT_EQ(RoomHelper::GameMode(), c.mode) << c.what;
    EXPECT_EQ(RoomHelper::GameModeToString(), c.mode == RoomHelper::Mode::Survival ? "Survival" : "Racing") << c.what;
    EXPECT_EQ(RoomHelper::GetMapNumber(), c.map) << c.what;
    EXPECT_EQ(RoomHelper::IsSoloGame(), c.solo) << c.what;
  }
}

TEST_F(RoomHelperTest, PlayersSpectatorsReadinessAndTeams) {
  // Four others join the local member: c watches, d sets nothing, and b and e are players on
  // opposite teams.
  CreateRoom(6, {{"isTeam", Value(true)}});
  SetLocal({{"team", Value(std::int32_t{0})}});
  MultiplayerClient& b = Join("b", {{"team", Value(std::int32_t{1})}, {"ready", Value(true)}});
  Join("c", {{"isPlayer", Value(false)}, {"team", Value(std::int32_t{1})}});
  Join("d");  // nothing set: a player
  Join("e", {{"team", Value(std::int32_t{0})}, {"ready", Value(false)}});

  // The local member comes first and the others follow in the order they joined. Only c is left
  // out, since its isPlayer is false; d, without that property, counts as a player.
  EXPECT_EQ(Names(RoomHelper::Players()), (std::vector<std::string>{"local", "b", "d", "e"}));
  EXPECT_EQ(Names(RoomHelper::OtherPlayers()), (std::vector<std::string>{"b", "d", "e"}));
  EXPECT_EQ(RoomHelper::PlayersCount(), 4);
  EXPECT_EQ(RoomHelper::SpectatorsCount(), 1);
  // The local member never sets ready and is listed as the room's master. d has no ready property
  // and e has false, so neither is.
  EXPECT_EQ(Names(RoomHelper::ReadyPlayers()), (std::vector<std::string>{"local", "b"}))
      << "the master counts as ready";
  // d has no properties at all, so it is in no team.
  EXPECT_EQ(RoomHelper::RedTeamNumber(), 2);
  // Only b counts. c also has team 1 but is a spectator, and spectators do not fill a team.
  EXPECT_EQ(RoomHelper::BlueTeamNumber(), 1);
  EXPECT_FALSE(RoomHelper::IsNoPlayerInTeam());

  // b watches instead: no player is blue any more.
  b.SetPlayerProperties(b.LocalPlayer()->ActorNumber(), {{"isPlayer", Value(false)}});
  // The change is made in b's session, so the local client still counts 4 players until the
  // announcement arrives.
  ASSERT_TRUE(StepUntil([&] { return RoomHelper::PlayersCount() == 3; }));
  EXPECT_EQ(RoomHelper::BlueTeamNumber(), 0);
  // True as soon as one team is empty: red still has the local member and e.
  EXPECT_TRUE(RoomHelper::IsNoPlayerInTeam());
  EXPECT_EQ(RoomHelper::SpectatorsCount(), 2);
}

// In a solo room every player's number is the hash of its own name: all different.
TEST_F(RoomHelperTest, InASoloRoomEveryPlayerIsATeamOfItsOwn) {
  CreateRoom(8, {{"isTeam", Value(false)}});
  // All five carry the same team property, so different numbers can only come from the names.
  for (const char* name : {"kim", "lee", "park", "choi", "jung"}) Join(name, {{"team", Value(std::int32_t{0})}});
  ASSERT_TRUE(RoomHelper::IsSoloGame());
  std::set<std::int32_t> teams;
  for (const Player* player : RoomHelper::Players()) teams.insert(PlayerHelper::GetTeamNumber(true, player));
  // The set drops equal numbers, so 6 means that the five who joined and the local member all
  // differ.
  EXPECT_EQ(teams.size(), 6u);
}

}  // namespace
}  // namespace game::testing
