/*
 * Plays a lobby client through joining a room made by a bare session, once per transport. The room
 * must show up on the client's list before its entry is touched. From there a locked room goes
 * through JoinWindow, while an open one leads straight to the room scene.
 */
#include <string>

#include "tests/game/lobby/LobbyFixture.h"

namespace game::testing {
namespace {

namespace msg = lobby_messages;

// The main path over both transports: a password room asks first and the server judges the
// password; a room without one is joined at once.
class JoinPasswordTest : public LobbyTest, public ::testing::WithParamInterface<Transport> {
 protected:
  // GoogleTest sets the parameter before it builds the fixture, so GetParam() can already pick the
  // transport of the server made in the base constructor.
  JoinPasswordTest() : LobbyTest(GetParam()) {}
};

TEST_P(JoinPasswordTest, APasswordRoomAsksAndOnlyTheExactPasswordGetsIn) {
  RoomClient& kim = Lobby("kim");
  Owner("owner", {"locked", Props(0, false, false, 1, "", 0, "Secret")}, kim.S().GameVersion());
  ASSERT_TRUE(room_.StepUntil([&] { return Entry(kim, "locked") != nullptr; }));
  // The list says there is a password, never what it is.
  EXPECT_TRUE(Entry(kim, "locked")->GetComponent<RoomListItem>()->Room().hasPassword);
  EXPECT_EQ(Entry(kim, "locked")->GetComponent<RoomListItem>()->Room().properties.count("password"), 0u);

  Touch(kim, "locked");
  room_.Step(5);
  ASSERT_TRUE(ShownAt(kim, Ui("JoinWindow")));
  EXPECT_FALSE(kim.S().InRoom());

  // Near misses of "Secret": other case, nothing at all, and a trailing space, so a comparison
  // that ignores case or trims would fail here.
  for (const char* wrong : {"secret", "", "Secret "}) {
    // Without this the toast of the previous pass would satisfy the wait below at once.
    platform::Toast::ClearHistory();
    Type(kim, Ui("JoinWindow/Panel/PasswordGroup/InputField"), wrong);
    Press(kim, Ui("JoinWindow/Panel/Confirm"));
    ASSERT_TRUE(room_.StepUntil([&] { return Toasted(Localized(msg::WRONG_PASSWORD)); })) << wrong;
    EXPECT_FALSE(Toasted(Localized(msg::JOIN_FAILED)));
    EXPECT_FALSE(kim.S().InRoom());
  }
  // A refused join may still be on its way back to the lobby, so the right password waits for
  // that.
  ASSERT_TRUE(room_.StepUntil([&] { return kim.S().InLobby(); }));

  Type(kim, Ui("JoinWindow/Panel/PasswordGroup/InputField"), "Secret");
  Press(kim, Ui("JoinWindow/Panel/Confirm"));
  ASSERT_TRUE(InRoomScene(kim));
  EXPECT_EQ(kim.S().CurrentRoom()->Name(), "locked");
}

TEST_P(JoinPasswordTest, ARoomWithoutPasswordIsJoinedAtOnce) {
  RoomClient& kim = Lobby("kim");
  Owner("owner", {"open", Props(0, false, false)}, kim.S().GameVersion());
  ASSERT_TRUE(room_.StepUntil([&] { return Entry(kim, "open") != nullptr; }));
  Touch(kim, "open");
  ASSERT_TRUE(InRoomScene(kim));
  EXPECT_FALSE(ShownAt(kim, Ui("JoinWindow")));
  EXPECT_FALSE(kim.S().InLobby());
}

INSTANTIATE_TEST_SUITE_P(Transports, JoinPasswordTest, ::testing::Values(Transport::InMemory, Transport::Enet),
                         test_support::TransportName);

}  // namespace
}  // namespace game::testing
