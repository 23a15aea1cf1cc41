// Seats: who plays and who watches, and the requests that switch between them.
#include "tests/game/waiting_room/WaitingRoomFixture.h"

namespace game::testing {
namespace {

TEST_F(WaitingRoomTest, EnteringMembersWriteTheirPropertiesAndGetANinja) {
  Client& alice = Enter("alice", {.capacity = 2});
  Client& bob = Enter("bob");
  // Both clients must see both ninjas before anything is read, since each learns of the other's
  // ninja over the network.
  ASSERT_TRUE(room.StepUntil([&] { return Ninjas(alice).size() == 2 && Ninjas(bob).size() == 2; })) << Errors();
  EXPECT_EQ(Ninjas(bob), (std::vector<std::string>{"alice", "bob"}));
  for (Client* client : {&alice, &bob}) {
    const mp::Player& self = client->Self();
    EXPECT_EQ(*self.Property(PlayerHelper::READY_KEY), protocol::Value(false));
    EXPECT_EQ(*self.Property(PlayerHelper::ISPLAYER_KEY), protocol::Value(true));
    EXPECT_EQ(*self.Property(PlayerHelper::LEVEL_KEY), protocol::Value(1));
    // Solo room: the team is the nickname hash.
    EXPECT_EQ(*self.Property(PlayerHelper::TEAM_KEY), protocol::Value(PlayerHelper::NicknameHash(self.NickName())));
  }
  EXPECT_EQ(EntryText(bob, "alice", "State"), "방 장");
  EXPECT_EQ(EntryText(bob, "bob", "State"), "");
  EXPECT_EQ(EntryText(bob, "alice", "Team"), "") << "no team label in a solo room";
  EXPECT_EQ(alice.E().Find("RoomCanvas/Buttons/ReadyButton/Text", true)->GetComponent<engine::Text>()->text, "시 작");
  EXPECT_EQ(bob.E().Find("RoomCanvas/Buttons/ReadyButton/Text", true)->GetComponent<engine::Text>()->text, "준 비");
  // The number at the end is the room's capacity, 2 here, and not the member count: a room of
  // capacity 4 shows 4 even with two members inside.
  EXPECT_EQ(bob.E().Find("RoomCanvas/RoomInfo/Info", true)->GetComponent<engine::Text>()->text, "레이싱   개인전 2인");
}

// Capacity limits the players, not the members. Alice and bob take both seats, so carol still gets
// in, but with her player flag false.
TEST_F(WaitingRoomTest, AMemberJoiningAFullRoomEntersAsSpectator) {
  Client& alice = Enter("alice", {.capacity = 2});
  Enter("bob");
  Client& carol = Enter("carol");
  EXPECT_EQ(*carol.Self().Property(PlayerHelper::ISPLAYER_KEY), protocol::Value(false));
  // Time for a ninja to show up on alice's screen if one had been made for carol by mistake.
  room.StepSeconds(0.5f);
  EXPECT_EQ(Ninjas(alice), (std::vector<std::string>{"alice", "bob"})) << "a spectator has no ninja";
  EXPECT_FALSE(InPlayersList(alice, "carol"));
  EXPECT_NE(Entry(alice, "carol"), nullptr) << "carol is listed among the spectators";
  EXPECT_EQ(carol.E().Find("RoomCanvas/Buttons/SpectateButton/Text", true)->GetComponent<engine::Text>()->text,
            "해 제");
  // Three members are in the room, but the property counts the taken seats only, so it stays at 2.
  EXPECT_EQ(*alice.S().CurrentRoom()->Property(RoomHelper::PLAYERS_KEY), protocol::Value(2));
}

// The seat count goes from 2 to 1 when bob starts watching and back to 2 when carol sits down. The
// same button serves both directions, and its label tells which one comes next.
TEST_F(WaitingRoomTest, ASpectatorTakesAFreeSeatButNotAFullOne) {
  Client& alice = Enter("alice", {.capacity = 2});
  Client& bob = Enter("bob");
  Client& carol = Enter("carol");
  // Full: refused on the pressing client.
  Click(carol, "Buttons/SpectateButton");
  room.StepSeconds(0.3f);
  EXPECT_EQ(Toasts("wroom_players_full"), 1);
  EXPECT_FALSE(PlayerHelper::IsPlayer(carol.Self()));

  // Bob goes watching; carol's seat request then succeeds and she gets a ninja.
  Click(bob, "Buttons/SpectateButton");
  ASSERT_TRUE(room.StepUntil([&] { return !PlayerHelper::IsPlayer(bob.Self()); }));
  // Carol has pressed this button before; a full DELAY keeps her second press from being dropped
  // as a repeat.
  room.StepSeconds(RoomGameManager::DELAY);
  Click(carol, "Buttons/SpectateButton");
  ASSERT_TRUE(room.StepUntil([&] { return PlayerHelper::IsPlayer(carol.Self()); }));
  // Bob's ninja must go and carol's must come, so the exact list is awaited; its size is 2 before
  // and after.
  ASSERT_TRUE(room.StepUntil([&] { return Ninjas(alice) == std::vector<std::string>{"alice", "carol"}; }));
  Settle();
  EXPECT_TRUE(InPlayersList(alice, "carol"));
  EXPECT_FALSE(InPlayersList(alice, "bob"));
  EXPECT_EQ(carol.E().Find("RoomCanvas/Buttons/SpectateButton/Text", true)->GetComponent<engine::Text>()->text,
            "관 전");
  EXPECT_EQ(*alice.S().CurrentRoom()->Property(RoomHelper::PLAYERS_KEY), protocol::Value(2));
}

}  // namespace
}  // namespace game::testing
