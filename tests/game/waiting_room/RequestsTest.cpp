// The requests the master client arbitrates: ready, team, kick and the master role.
#include "tests/game/waiting_room/WaitingRoomFixture.h"

namespace game::testing {
namespace {

// Each accepted press toggles the ready flag, so two requests would leave bob not ready again. The
// final flag therefore tells one request from two: the press at half of DELAY must change nothing,
// and the one after a further full DELAY must switch ready off.
TEST_F(WaitingRoomTest, TwoReadyPressesWithinTheGuardSendOneRequest) {
  Client& alice = Enter("alice");
  Client& bob = Enter("bob");
  // A full guard interval passes first, so the press that is meant to count cannot itself fall
  // inside the guard.
  room.StepSeconds(RoomGameManager::DELAY);
  Click(bob, "Buttons/ReadyButton");
  room.StepSeconds(RoomGameManager::DELAY / 2);
  Click(bob, "Buttons/ReadyButton");  // within the guard: ignored
  room.StepSeconds(0.5f);
  Settle();
  EXPECT_TRUE(RoomGameManager::IsReady(bob.As(alice))) << "one request: ready, not toggled back";
  EXPECT_EQ(EntryText(alice, "bob", "State"), "준 비");

  room.StepSeconds(RoomGameManager::DELAY);
  Click(bob, "Buttons/ReadyButton");  // past the guard: a second request
  ASSERT_TRUE(room.StepUntil([&] { return !RoomGameManager::IsReady(bob.Self()); }));
  Settle();
  EXPECT_EQ(EntryText(alice, "bob", "State"), "");
}

// The default team follows the actor number's parity: actor 1 gets team 1, shown as B, and actor 2
// gets team 0, shown as A. After one touch each the two have swapped, and each change is read on
// the other member's screen to show that it travelled through the room.
TEST_F(WaitingRoomTest, TouchingOwnEntryInATeamRoomSwitchesTeam) {
  Client& alice = Enter("alice", {.team = true});
  Client& bob = Enter("bob");
  EXPECT_EQ(*alice.Self().Property(PlayerHelper::TEAM_KEY), protocol::Value(1)) << "actor 1: team 1";
  EXPECT_EQ(*bob.Self().Property(PlayerHelper::TEAM_KEY), protocol::Value(0)) << "actor 2: team 0";
  EXPECT_EQ(EntryText(bob, "alice", "Team"), "B");
  EXPECT_EQ(EntryText(bob, "bob", "Team"), "A");
  EXPECT_EQ(bob.E().Find("RoomCanvas/RoomInfo/Info", true)->GetComponent<engine::Text>()->text, "레이싱   팀전 4인");
  Touch(alice, "alice");
  ASSERT_TRUE(room.StepUntil([&] { return EntryText(bob, "alice", "Team") == "A"; }));
  room.StepSeconds(RoomGameManager::DELAY);
  Touch(bob, "bob");
  ASSERT_TRUE(room.StepUntil([&] { return EntryText(alice, "bob", "Team") == "B"; }));
  EXPECT_EQ(EntryText(alice, "alice", "Team"), "A") << "another member's team is untouched";
}

TEST_F(WaitingRoomTest, TouchingOwnEntryInASoloRoomChangesNothing) {
  Client& alice = Enter("alice");
  Client& bob = Enter("bob");
  // A copy of the whole property set, so a touch that wrote something other than the team would
  // fail the comparison too.
  const mp::Properties before = bob.Self().CustomProperties();
  Touch(bob, "bob");
  // Nothing should happen, so there is no condition to wait for; a fixed time gives an unwanted
  // change the chance to arrive.
  room.StepSeconds(0.5f);
  EXPECT_EQ(bob.Self().CustomProperties(), before);
  EXPECT_EQ(EntryText(alice, "bob", "Team"), "");
  EXPECT_FALSE(alice.E().Find("RoomCanvas/UserWindow", true)->ActiveSelf()) << "one's own entry opens no user window";
}

// The same button is pressed first by carol, who has no right to kick, and then by alice, the
// master. Only the second press may remove bob, and the removal must outlast his attempt to
// return.
TEST_F(WaitingRoomTest, TheMasterKicksAMemberOutForGood) {
  Client& alice = Enter("alice");
  Client& bob = Enter("bob");
  Client& carol = Enter("carol");
  // A member who is not the master: the window opens, its kick does nothing.
  Touch(carol, "bob");
  EXPECT_TRUE(carol.E().Find("RoomCanvas/UserWindow", true)->ActiveSelf());
  EXPECT_EQ(carol.E().Find("RoomCanvas/UserWindow/Background/StatusBar/Text", true)->GetComponent<engine::Text>()->text,
            "bob");
  Click(carol, "UserWindow/Background/KickButton");
  room.StepSeconds(0.5f);
  EXPECT_TRUE(bob.S().InRoom());

  Touch(alice, "bob");
  Click(alice, "UserWindow/Background/KickButton");
  EXPECT_FALSE(alice.E().Find("RoomCanvas/UserWindow", true)->ActiveSelf()) << "the window closes";
  ASSERT_TRUE(room.StepUntil([&] { return !bob.S().InRoom() && bob.Scene() == SceneNames::LOBBY; }));
  // The toast count covers all clients together, so 1 means that neither alice nor carol was shown
  // the message.
  EXPECT_EQ(Toasts("wroom_kicked"), 1) << "shown once, on the kicked client";
  ASSERT_TRUE(room.StepUntil([&] { return Entry(alice, "bob") == nullptr; }));
  // The ban list is a single text in the room's properties, with a comma after the nickname.
  EXPECT_EQ(*alice.S().CurrentRoom()->Property("banned"), protocol::Value("bob,"));
  EXPECT_TRUE(room.StepUntil([&] {
    return Ninjas(carol) == std::vector<std::string>{"alice", "carol"};
  })) << "the kicked player's ninja is gone; "
      << Errors();

  // The ban holds.
  bob.S().JoinRoom(test_support::ClientRoom::ROOM);
  // Refusal leaves bob's state as it was, so the test waits a fixed second and then checks that he
  // is still outside.
  room.StepSeconds(1.0f);
  EXPECT_FALSE(bob.S().InRoom());
}

TEST_F(WaitingRoomTest, TheMasterHandsTheRoomOver) {
  Client& alice = Enter("alice");
  Client& bob = Enter("bob");
  Touch(alice, "bob");
  Click(alice, "UserWindow/Background/MasterButton");
  // Both sides are awaited together, because the two clients may learn of the change at different
  // steps.
  ASSERT_TRUE(room.StepUntil([&] { return bob.S().IsMasterClient() && !alice.S().IsMasterClient(); }));
  room.Step(2);
  EXPECT_EQ(Toasts("wroom_master_changed"), 2) << "on both screens";
  for (Client* client : {&alice, &bob}) {
    EXPECT_EQ(EntryText(*client, "bob", "State"), "방 장");
    EXPECT_EQ(EntryText(*client, "alice", "State"), "");
  }
  // The button's label follows the role: the new master gets the start label and the old one falls
  // back to the ready label. The map dropdown changes hands in the same way.
  EXPECT_EQ(bob.E().Find("RoomCanvas/Buttons/ReadyButton/Text", true)->GetComponent<engine::Text>()->text, "시 작");
  EXPECT_EQ(alice.E().Find("RoomCanvas/Buttons/ReadyButton/Text", true)->GetComponent<engine::Text>()->text, "준 비");
  EXPECT_TRUE(bob.E().Find("RoomCanvas/MapSelector/MapDropdown", true)->GetComponent<engine::Dropdown>()->interactable);
  EXPECT_FALSE(
      alice.E().Find("RoomCanvas/MapSelector/MapDropdown", true)->GetComponent<engine::Dropdown>()->interactable);
}

TEST_F(WaitingRoomTest, EveryScreenTellsWhoLeft) {
  Client& alice = Enter("alice");
  Client& bob = Enter("bob");
  Client& carol = Enter("carol");
  Click(carol, "Buttons/ExitButton");
  Click(carol, "ExitWindow/Background/Leave");
  ASSERT_TRUE(room.StepUntil([&] { return carol.Scene() == SceneNames::LOBBY && Entry(alice, "carol") == nullptr; }));
  room.Step(2);
  EXPECT_EQ(Toasts("wroom_left"), 0) << "the key's text has its {0}";
  const auto& history = platform::Toast::History();
  // The toast carries the finished text with the name in place of {0}, so the history is searched
  // for that sentence instead of the key. Three members less the one who left gives 2.
  EXPECT_EQ(std::count(history.begin(), history.end(), "carol님이 나갔습니다."), 2) << "on alice's and bob's screens";
  EXPECT_EQ(Entry(bob, "carol"), nullptr);
  EXPECT_EQ(Ninjas(bob), (std::vector<std::string>{"alice", "bob"}));
}

}  // namespace
}  // namespace game::testing
