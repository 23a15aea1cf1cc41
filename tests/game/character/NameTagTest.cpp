// The name tag: team colours, the state line, taking a ninja back after a pause.
#include "engine/ui/Text.h"
#include "game/character/MultiPlayer.h"
#include "game/rooms/PlayerHelper.h"
#include "tests/game/character/NinjaFixture.h"

namespace game::testing {
namespace {

namespace mp = platform::multiplayer;

// Without an owner the colour is the no-team one, whatever the room or team. With an owner, a solo
// room gives the solo colour even though the team number is a nickname hash, and a team room knows
// only red and blue, so a team of 7 falls back to no team.
TEST(NameTagColourTest, ColourFollowsRoomKindOwnerAndTeam) {
  // The session is only here because a Player needs one; its transport factory returns null and
  // its clock stands at zero.
  mp::MultiplayerClient session([] { return std::unique_ptr<protocol::ClientTransport>{}; },
                                [] { return std::int64_t{0}; });
  mp::Player owner(session, 1, "alice", false);
  struct Case {
    bool solo;
    const mp::Player* player;
    int team;
    engine::Color colour;
  } cases[] = {
      {true, &owner, PlayerHelper::NicknameHash("alice"), MultiPlayer::SoloColor},
      {true, nullptr, PlayerHelper::NO_TEAM, MultiPlayer::NoTeamColor},
      {false, &owner, PlayerHelper::RED_TEAM, MultiPlayer::RedTeamColor},
      {false, &owner, PlayerHelper::BLUE_TEAM, MultiPlayer::BlueTeamColor},
      {false, &owner, 7, MultiPlayer::NoTeamColor},
      {false, nullptr, PlayerHelper::RED_TEAM, MultiPlayer::NoTeamColor},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MultiPlayer::NameColor(c.solo, c.player, c.team), c.colour) << c.solo << " " << c.team;
  }
  EXPECT_EQ(MultiPlayer::SoloColor, engine::Color::White());
  EXPECT_EQ(MultiPlayer::NoTeamColor, engine::Color::Black());
}

class NameTagRoomTest : public NinjaRoomTest {
 protected:
  // Reads the colour from this client's copy of the ninja, so a change that stayed on its owner's
  // machine would show. NinjaOf gives null for an unknown name, so call this only after Join has
  // waited for all the copies.
  engine::Color NameColour(Client& client, const std::string& who) {
    return NinjaOf(client, who)->NameTag()->NameText()->color;
  }
};

TEST_F(NameTagRoomTest, SoloRoomNamesAreWhite) {
  Join({"alice", "bob"});
  for (Client* client : Clients()) {
    EXPECT_EQ(NameColour(*client, "alice"), MultiPlayer::SoloColor);
    EXPECT_EQ(NameColour(*client, "bob"), MultiPlayer::SoloColor);
  }
}

// Team rooms colour by team, and a team change recolours that player's name everywhere.
TEST_F(NameTagRoomTest, TeamChangeRecoloursOnEveryClient) {
  Join({"alice", "bob"}, {{"isTeam", mp::Value(true)}});
  Client& a = *Clients()[0];
  Client& b = *Clients()[1];
  // The team is a player property set through the master client, so it needs the following 0.3 s
  // to reach the others. Team 0 is red and team 1 is blue.
  ASSERT_TRUE(AssignTeam(a, 0));
  ASSERT_TRUE(AssignTeam(b, 1));
  room.StepSeconds(0.3f);
  for (Client* client : Clients()) {
    EXPECT_EQ(NameColour(*client, "alice"), MultiPlayer::RedTeamColor);
    EXPECT_EQ(NameColour(*client, "bob"), MultiPlayer::BlueTeamColor);
  }
  ASSERT_TRUE(AssignTeam(b, 0));
  room.StepSeconds(0.3f);
  for (Client* client : Clients()) EXPECT_EQ(NameColour(*client, "bob"), MultiPlayer::RedTeamColor);
}

// A later SetState does not cancel an earlier one: the first timer hides the line early.
TEST_F(NameTagRoomTest, StateLineCallsDoNotCancelEachOther) {
  Join({"alice"});
  MultiPlayer& tag = *Clients()[0]->own->NameTag();
  engine::Text& line = *tag.StateText();
  tag.SetState(0.4f, engine::Color::White(), "first");
  room.StepSeconds(0.2f);
  tag.SetState(1.0f, engine::Color{0.0f, 1.0f, 0.0f, 1.0f}, "second");
  EXPECT_EQ(line.text, "second");
  EXPECT_TRUE(line.gameObject().ActiveSelf());
  // This is 0.44 s after the first call and 0.24 s after the second: just past the first timer's
  // 0.4 s, but long before the second would end at 1.2 s.
  room.StepSeconds(0.24f);
  EXPECT_FALSE(line.gameObject().ActiveSelf()) << "hidden by the first call's timer";
}

// alice's ninja stays in the room when she drops out; back from the background under the same
// nickname, she asks for it and its controller hands it over.
TEST_F(NameTagRoomTest, ReturningPlayerTakesBackTheirNinja) {
  // Bob enters first, so the room has a master who stays when alice leaves. The last argument
  // keeps a leaver's objects in the room.
  Join({"bob", "alice"}, {}, true);
  Client& alice = *Clients()[1];
  // The view's number is the only thing carried over to the new client, where it finds the same
  // ninja again.
  const int viewId = alice.own->networkView()->ViewID;
  ASSERT_TRUE(alice.S().LeaveRoom());
  ASSERT_TRUE(room.StepUntil([&] { return !alice.S().InRoom(); }));
  // This ends the old client, so the alice reference must not be used from here on.
  room.Detach(alice).reset();

  Client& back = Enter("alice");
  mp::NetworkView* view = nullptr;
  ASSERT_TRUE(room.StepUntil([&] {
    view = back.S().InRoom() ? back.S().GetView(viewId) : nullptr;
    return view != nullptr;
  }));
  room.StepSeconds(0.2f);
  ASSERT_EQ(view->Owner(), nullptr) << "owned by the room while alice was away";
  Ninja* ninja = view->gameObject().GetComponent<Ninja>();
  ASSERT_NE(ninja, nullptr);
  EXPECT_EQ(ninja->NameTag()->NameText()->text, "alice");
  // The room is a solo one, yet the name is not white, because the ninja has no owner at this
  // point.
  EXPECT_EQ(NameColour(back, "alice"), MultiPlayer::NoTeamColor);

  back.E().SetApplicationPaused(true);
  // A frame runs between pausing and resuming so that the engine goes through the pause before it
  // ends.
  room.Step();
  back.E().SetApplicationPaused(false);
  // Ownership comes over the network, so the test waits for it and then allows 0.2 s more for the
  // names to be recoloured, on bob's client too.
  ASSERT_TRUE(room.StepUntil([&] { return view->IsMine(); }));
  room.StepSeconds(0.2f);
  EXPECT_EQ(NameColour(back, "alice"), MultiPlayer::SoloColor) << "recoloured after the hand-over";
  EXPECT_EQ(NameColour(*Clients()[0], "alice"), MultiPlayer::SoloColor);
}

class NameTagSinglePlayerTest : public NinjaTest {};

TEST_F(NameTagSinglePlayerTest, NameTagRemovesItselfOutsideRooms) {
  LoadMap("Flat");
  Ninja& ninja = Spawn(3.0f);
  EXPECT_EQ(ninja.gameObject().GetComponent<MultiPlayer>(), nullptr);
  // Outside a room the accessor gives null, so code that uses the name tag has to check for it.
  EXPECT_EQ(ninja.NameTag(), nullptr);
  EXPECT_NE(ninja.Pool(), nullptr) << "and the weapon pool stays";
}

}  // namespace
}  // namespace game::testing
