// Members, the master client and properties, as every member sees them.

#include <gtest/gtest.h>

#include "tests/platform/multiplayer/MultiplayerFixture.h"

namespace platform::multiplayer::testing {
namespace {

using protocol::Value;

std::vector<std::int32_t> Actors(const MultiplayerService& service) {
  std::vector<std::int32_t> actors;
  for (const Player* player : service.PlayerList()) actors.push_back(player->ActorNumber());
  return actors;
}

using RoomStateTest = MultiplayerTest;

TEST_P(RoomStateTest, ActorsGoInJoinOrderAndTheMasterRoleMovesByTheRules) {
  auto& a = InRoom("a", "room", true);
  auto& b = InRoom("b", "room", false);
  auto& c = InRoom("c", "room", false);
  auto& d = InRoom("d", "room", false);
  for (auto* client : {&a, &b, &c, &d}) {
    EXPECT_EQ(Actors(client->S()), (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(client->S().MasterClient()->NickName(), "a");
  }
  EXPECT_EQ(d.S().LocalPlayer()->ActorNumber(), 4);
  EXPECT_EQ(d.S().PlayerListOthers().size(), 3u);

  // Only the master hands the role over.
  EXPECT_FALSE(b.S().SetMasterClient(*b.S().LocalPlayer()));
  ASSERT_TRUE(a.S().SetMasterClient(*a.S().CurrentRoom()->GetPlayer(3)));
  ASSERT_TRUE(World().StepUntil([&] {
    return a.recorder.Has("MasterSwitched c") && b.recorder.Has("MasterSwitched c") &&
           c.recorder.Has("MasterSwitched c") && d.recorder.Has("MasterSwitched c");
  }));
  EXPECT_TRUE(c.S().IsMasterClient());
  EXPECT_FALSE(a.S().IsMasterClient());

  // The master leaves: the lowest remaining actor takes over.
  c.S().LeaveRoom();
  ASSERT_TRUE(World().StepUntil([&] {
    return a.recorder.Has("PlayerLeft c") && b.recorder.Has("PlayerLeft c") && d.recorder.Has("PlayerLeft c");
  }));
  for (auto* client : {&a, &b, &d}) {
    EXPECT_TRUE(client->recorder.Has("MasterSwitched a"));
    EXPECT_EQ(client->S().MasterClient()->ActorNumber(), 1);
    EXPECT_EQ(Actors(client->S()), (std::vector<std::int32_t>{1, 2, 4}));
  }
  // A newcomer gets a new number; numbers are never reused.
  auto& e = InRoom("e", "room", false);
  EXPECT_EQ(e.S().LocalPlayer()->ActorNumber(), 5);
  EXPECT_EQ(Actors(e.S()), (std::vector<std::int32_t>{1, 2, 4, 5}));
  // The departed member stays readable for those who saw it leave.
  const Player* departed = a.S().CurrentRoom()->FindPlayer(3);
  ASSERT_NE(departed, nullptr);
  EXPECT_TRUE(departed->HasLeft());
  EXPECT_EQ(a.S().CurrentRoom()->GetPlayer(3), nullptr);
}

TEST_P(RoomStateTest, PropertyChangesAreAnnouncedToEveryoneWithTheChangedKeys) {
  auto& master = InRoom("master", "room", true);
  auto& b = InRoom("b", "room", false);
  auto& c = InRoom("c", "room", false);

  // The sender's cache changes only when the server announces it, like everyone's.
  ASSERT_TRUE(
      master.S().CurrentRoom()->SetCustomProperties({{"map", Value(std::int32_t{2})}, {"isTeam", Value(true)}}));
  EXPECT_EQ(master.S().CurrentRoom()->Property("map"), nullptr);
  ASSERT_TRUE(World().StepUntil([&] {
    return master.recorder.Has("RoomProperties isTeam=true,map=2") &&
           b.recorder.Has("RoomProperties isTeam=true,map=2") && c.recorder.Has("RoomProperties isTeam=true,map=2");
  }));
  EXPECT_EQ(*c.S().CurrentRoom()->Property("map"), Value(std::int32_t{2}));

  // A member writes its own; the master writes another's; a null removes the key.
  ASSERT_TRUE(b.S().LocalPlayer()->SetCustomProperties({{"team", Value(std::int32_t{0})}, {"level", Value(3)}}));
  Player* cAsSeenByMaster = master.S().CurrentRoom()->GetPlayer(3);
  ASSERT_TRUE(cAsSeenByMaster->SetCustomProperties({{"isPlayer", Value(false)}}));
  ASSERT_TRUE(World().StepUntil([&] {
    return c.recorder.Has("PlayerProperties b level=3,team=0") && b.recorder.Has("PlayerProperties c isPlayer=false") &&
           c.recorder.Has("PlayerProperties c isPlayer=false");
  }));
  EXPECT_EQ(*c.S().LocalPlayer()->Property("isPlayer"), Value(false));
  ASSERT_TRUE(b.S().LocalPlayer()->SetCustomProperties({{"ready", Value()}}));
  // Every member hears of it before c's record is cleared below (over the real network the
  // announcements reach the members at different moments).
  ASSERT_TRUE(World().StepUntil([&] {
    return master.recorder.Has("PlayerProperties b ready=null") && c.recorder.Has("PlayerProperties b ready=null");
  }));
  EXPECT_EQ(master.S().CurrentRoom()->GetPlayer(2)->Property("ready"), nullptr);
  EXPECT_NE(master.S().CurrentRoom()->GetPlayer(2)->Property("team"), nullptr);

  // What a member may not write is refused before anything is sent.
  c.recorder.Clear();
  EXPECT_FALSE(c.S().CurrentRoom()->SetCustomProperties({{"map", Value(std::int32_t{5})}}));
  EXPECT_FALSE(c.S().CurrentRoom()->GetPlayer(2)->SetCustomProperties({{"ready", Value(true)}}));
  EXPECT_FALSE(c.S().CurrentRoom()->SetIsOpen(false));
  World().Step(20);
  EXPECT_TRUE(c.recorder.StartingWith("RoomProperties").empty());
  EXPECT_TRUE(c.recorder.StartingWith("PlayerProperties").empty());
  EXPECT_EQ(LogLinesContaining("only the master client"), 3u);

  // Capacity and openness, by the master, reach every member.
  ASSERT_TRUE(master.S().CurrentRoom()->SetMaxPlayers(5));
  ASSERT_TRUE(master.S().CurrentRoom()->SetIsOpen(false));
  ASSERT_TRUE(World().StepUntil([&] {
    return c.S().CurrentRoom()->MaxPlayers() == 5 && !c.S().CurrentRoom()->IsOpen() && !b.S().CurrentRoom()->IsOpen();
  }));
}

// A member that writes around the client's own checks is refused by the server.
TEST_P(RoomStateTest, TheServerRefusesWritesTheClientWouldNotSend) {
  auto& master = InRoom("master", "room", true);
  auto& cheat = InRoom("cheat", "room", false);
  cheat.SendRaw(protocol::EncodePacket(protocol::SetProperties{0, {{"map", Value(std::int32_t{9})}}}));
  cheat.SendRaw(protocol::EncodePacket(protocol::SetProperties{1, {{"ready", Value(true)}}}));
  ASSERT_TRUE(World().StepUntil([&] { return LogLinesContaining("SetProperties refused (OperationDenied") == 2; }));
  World().Step(10);
  EXPECT_TRUE(master.recorder.StartingWith("RoomProperties").empty());
  EXPECT_TRUE(master.recorder.StartingWith("PlayerProperties").empty());
  EXPECT_EQ(master.S().CurrentRoom()->Property("map"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Transports, RoomStateTest, ::testing::Values(Transport::InMemory, Transport::Enet),
                         TransportName);

}  // namespace
}  // namespace platform::multiplayer::testing
