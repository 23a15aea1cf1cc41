/*
 * Tests the room form in its two uses: making a room from the lobby and changing the room a client
 * is in. Each test works the form's controls as a player would, then checks three places: the room
 * as the service holds it, the messages shown, and the busy flag on the client's backend. Changes
 * to a room arrive some steps later, so accepted ones are awaited with StepUntil, while refused
 * ones get a few steps in which a wrongly sent request could show up.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Toggle.h"
#include "game/lobby/RoomWindow.h"
#include "game/rooms/RoomHelper.h"
#include "tests/game/lobby/LobbyFixture.h"

namespace game::testing {
namespace {

namespace msg = lobby_messages;

// A part of the room form in the lobby, or in the waiting room's stand-in.
std::string Form(const std::string& path) { return "LobbyCanvas/RoomWindow/Background/" + path; }
std::string RoomForm(const std::string& path) { return "RoomCanvas/RoomWindow/Background/" + path; }
constexpr const char* ROOM_WINDOW = "RoomCanvas/RoomWindow";

class RoomWindowTest : public LobbyTest {
 protected:
  // Switches the toggle inside the client's own run, so the form reacts as it would to the player;
  // turning Team on, for example, also turns Solo off.
  void SetToggle(RoomClient& client, const std::string& path, bool on) {
    auto* toggle = At(client, path)->GetComponent<engine::Toggle>();
    room_.Run(client, [toggle, on] { toggle->SetIsOn(on); });
  }
  // Finds the waiting room's window, so the client must have reached the room scene first.
  static RoomWindow& Window(RoomClient& client) { return *At(client, ROOM_WINDOW)->GetComponent<RoomWindow>(); }
  // The client in a room it made from the form, as the master client.
  void CreateFromForm(RoomClient& client) {
    // Nothing is typed or chosen, so the room gets the default title, the nickname followed by "의
    // 방", which other clients use to find it. ASSERT_TRUE needs a function that returns void, so
    // callers fetch the room from the session themselves.
    Press(client, Ui("CreateButton"));
    Press(client, Form("Confirm"));
    ASSERT_TRUE(InRoomScene(client));
  }
};

// The form's defaults make a solo racing room of 4 players, named after the player, listed
// with its properties; the busy flag is set until the room exists.
TEST_F(RoomWindowTest, CreatingWithTheDefaultsMakesTheNicknamesRoom) {
  RoomClient& kim = Lobby("kim");
  RoomClient& lee = Lobby("lee");
  Press(kim, Ui("CreateButton"));
  ASSERT_TRUE(ShownAt(kim, Ui("RoomWindow")));
  EXPECT_TRUE(ShownAt(kim, Form("NameGroup")));
  Press(kim, Form("Confirm"));
  // Checked before any further step: Confirm sets the flag at once, and it is cleared by the time
  // the room scene is there.
  EXPECT_TRUE(Backend(kim).loading);
  ASSERT_TRUE(InRoomScene(kim));
  EXPECT_FALSE(Backend(kim).loading);
  const platform::multiplayer::Room& made = *kim.S().CurrentRoom();
  EXPECT_EQ(made.Name(), "kim의 방");
  // The room holds two more than the players chosen: the default of 4 gives 6.
  EXPECT_EQ(made.MaxPlayers(), 6);
  EXPECT_FALSE(made.CleanupCacheOnLeave());
  EXPECT_FALSE(made.HasPassword());
  // The whole map is compared, so an additional property would fail the test too. "players" is 1
  // here, for kim alone; the chosen 4 shows only in MaxPlayers.
  const ValueMap expected{{"mode", Value(0)},       {"players", Value(1)},    {"map", Value(0)},
                          {"isTrap", Value(false)}, {"isTeam", Value(false)}, {"banned", Value("")}};
  EXPECT_EQ(made.CustomProperties(), expected);

  ASSERT_TRUE(room_.StepUntil([&] { return Entry(lee, "kim의 방") != nullptr; }));
  // The list takes the two additional places off again: 6 − 2 = 4.
  EXPECT_EQ(TextAt(lee, Ui("Rooms/Viewport/Content/RoomListItem/Players")), "플레이어  1 / 4");
}

TEST_F(RoomWindowTest, TheFormsChoicesBecomeTheRoomsSettingsAndThePasswordStaysWithTheServer) {
  RoomClient& kim = Lobby("kim");
  Press(kim, Ui("CreateButton"));
  Type(kim, Form("NameGroup/Name"), "달리기 한판 3");
  Type(kim, Form("PasswordGroup/Password"), "pw");
  Choose(kim, Form("ModeGroup/ModeDropdown"), 1);
  SetToggle(kim, Form("IsTeamGroup/Team"), true);
  SetToggle(kim, Form("TrapGroup/IsTrap"), true);
  // The options count downwards: option 0 is 4 players, option 2 is 2 and option 3 is 1. With the
  // two additional places this room holds 4.
  Choose(kim, Form("PlayersGroup/Players"), 2);  // 2 players
  EXPECT_FALSE(At(kim, Form("IsTeamGroup/Solo"))->GetComponent<engine::Toggle>()->isOn);
  Press(kim, Form("Confirm"));
  ASSERT_TRUE(InRoomScene(kim));
  const platform::multiplayer::Room& made = *kim.S().CurrentRoom();
  EXPECT_EQ(made.Name(), "달리기 한판 3");  // the spaces stay
  EXPECT_EQ(made.MaxPlayers(), 4);
  EXPECT_TRUE(made.HasPassword());
  // Custom properties can be read by other clients, so the password must not be among them;
  // HasPassword tells only that there is one.
  EXPECT_EQ(made.CustomProperties().count("password"), 0u);
  EXPECT_EQ(*made.Property("mode"), Value(1));
  EXPECT_EQ(*made.Property("isTeam"), Value(true));
  EXPECT_EQ(*made.Property("isTrap"), Value(true));
}

// Refused titles keep the form open with the message; nothing is sent.
TEST_F(RoomWindowTest, ARefusedTitleKeepsTheFormOpenAndSendsNothing) {
  struct Case {
    std::string title;
    std::string_view message;
  };
  RoomClient& kim = Lobby("kim");
  Press(kim, Ui("CreateButton"));
  for (const Case& c :
       std::vector<Case>{{"방!", msg::TITLE_SPECIAL_CHARACTERS}, {std::string(31, 'x'), msg::TITLE_TOO_LONG}}) {
    // Each title has to bring up its own message, not one left from the case before.
    platform::Toast::ClearHistory();
    Type(kim, Form("NameGroup/Name"), c.title);
    Press(kim, Form("Confirm"));
    room_.Step(10);
    EXPECT_TRUE(Toasted(Localized(c.message))) << c.title;
    // The name after << is read only when the check fails, which means kim is in a room, so
    // CurrentRoom is not followed while there is none.
    EXPECT_FALSE(kim.S().InRoom()) << kim.S().CurrentRoom()->Name();
    EXPECT_FALSE(Backend(kim).loading);
    EXPECT_TRUE(ShownAt(kim, Ui("RoomWindow")));
  }
}

// The server refuses a second room of the same name: both messages, and the busy flag goes.
TEST_F(RoomWindowTest, ARefusedCreationShowsWhyAndClearsTheBusyFlag) {
  RoomClient& kim = Lobby("kim");
  // Takes the very title that kim's form will use by default.
  Owner("lee", {"kim의 방", Props(0, false, false)}, kim.S().GameVersion());
  Press(kim, Ui("CreateButton"));
  Press(kim, Form("Confirm"));
  ASSERT_TRUE(room_.StepUntil([&] { return Toasted(Localized(msg::CREATE_FAILED)); }));
  const auto& history = platform::Toast::History();
  // The wait above has seen this message, so the search finds it and failed + 1 is a valid
  // position. No step follows the wait, so the service's own message must already stand right
  // behind it.
  const auto failed = std::find(history.begin(), history.end(), Localized(msg::CREATE_FAILED));
  ASSERT_NE(failed + 1, history.end()) << "no message of the service after the refusal";
  EXPECT_FALSE((failed + 1)->empty());
  EXPECT_FALSE(Backend(kim).loading);
  EXPECT_FALSE(kim.S().InRoom());
  EXPECT_EQ(kim.E().ActiveSceneName(), SceneNames::LOBBY);
}

TEST_F(RoomWindowTest, TheFormOpensOnlyWhileConnected) {
  RoomClient& kim = Lobby("kim");
  kim.S().Disconnect();
  ASSERT_TRUE(room_.StepUntil([&] { return !kim.S().IsConnectedAndReady(); }, 3));
  // Calls the scene directly, since the check for a connection belongs to opening the form, not to
  // the button.
  room_.Run(kim, [&] { Scene(kim)->ShowRoomWindow(); });
  EXPECT_TRUE(Toasted(Localized(msg::CONNECTING)));
  EXPECT_FALSE(ShownAt(kim, Ui("RoomWindow")));
  // The lobby reconnects by itself.
  ASSERT_TRUE(room_.StepUntil([&] { return kim.S().InLobby(); }));
  // The first connection and the one made after the loss.
  EXPECT_EQ(Backend(kim).connects, 2);
}

TEST_F(RoomWindowTest, ABusyBackendOrAFailedDeviceCheckCreatesNothing) {
  RoomClient& kim = Lobby("kim");
  Press(kim, Ui("CreateButton"));
  // Set by hand, as if another request were running; Confirm must then do nothing.
  Backend(kim).loading = true;
  Press(kim, Form("Confirm"));
  room_.Step(10);
  EXPECT_FALSE(kim.S().InRoom());
  EXPECT_TRUE(ShownAt(kim, Ui("LoadingCircle")));
  // Cleared again, so that only the device check can stop the second attempt. That failure sends
  // the player to the main scene.
  Backend(kim).loading = false;
  LobbyBackend::deviceConfirmed = false;
  Press(kim, Form("Confirm"));
  ASSERT_TRUE(room_.StepUntil([&] { return kim.E().ActiveSceneName() == SceneNames::MAIN; }));
  EXPECT_FALSE(kim.S().InRoom());
}

// The waiting room's use: the master client changes the room it is in.
TEST_F(RoomWindowTest, ModifyOpensOnTheRoomsSettingsForTheMasterClientOnly) {
  RoomClient& kim = Lobby("kim");
  RoomClient& lee = Lobby("lee");
  CreateFromForm(kim);
  platform::multiplayer::Room& made = *kim.S().CurrentRoom();
  // Both values differ from the form's defaults, so the toggles below can be right only if Modify
  // read them from the room.
  room_.Run(kim, [&] { made.SetCustomProperties({{"isTrap", Value(true)}, {"isTeam", Value(true)}}); });
  ASSERT_TRUE(room_.StepUntil([&] { return made.Property("isTeam") && *made.Property("isTeam") == Value(true); }));
  room_.Run(kim, [&] { Window(kim).Modify([] { return false; }); });
  EXPECT_FALSE(ShownAt(kim, RoomForm("NameGroup")));
  EXPECT_FALSE(ShownAt(kim, RoomForm("PasswordGroup")));
  EXPECT_TRUE(At(kim, RoomForm("IsTeamGroup/Team"))->GetComponent<engine::Toggle>()->isOn);
  EXPECT_FALSE(At(kim, RoomForm("IsTeamGroup/Solo"))->GetComponent<engine::Toggle>()->isOn);
  EXPECT_TRUE(At(kim, RoomForm("TrapGroup/IsTrap"))->GetComponent<engine::Toggle>()->isOn);
  // Option 0 stands for 4 players, worked back from the room's 6 places.
  EXPECT_EQ(At(kim, RoomForm("PlayersGroup/Players"))->GetComponent<engine::Dropdown>()->value, 0);

  ASSERT_TRUE(room_.StepUntil([&] { return Entry(lee, "kim의 방") != nullptr; }));
  Touch(lee, "kim의 방");
  ASSERT_TRUE(InRoomScene(lee));
  // lee joined second and is not the master client, so the window stays closed and a message says
  // why.
  room_.Run(lee, [&] { Window(lee).Modify([] { return false; }); });
  EXPECT_TRUE(Toasted(Localized(msg::MODIFY_MASTER_ONLY)));
  EXPECT_FALSE(ShownAt(lee, ROOM_WINDOW));
}

// One room goes through four edits in turn, each starting from what the last one left, so their
// order matters.
TEST_F(RoomWindowTest, UpdateRoomAppliesTheFormWithinItsRules) {
  RoomClient& kim = Lobby("kim");
  CreateFromForm(kim);
  Member("lee", "kim의 방", kim.S().GameVersion());
  platform::multiplayer::Room& made = *kim.S().CurrentRoom();
  room_.Run(kim, [&] { made.SetCustomProperties({{"map", Value(3)}}); });
  ASSERT_TRUE(room_.StepUntil([&] { return made.PlayerCount() == 2 && *made.Property("map") == Value(3); }));
  // The form asks the callback again on Confirm, not just when it opens. It holds started by
  // reference, so the last part can start the game while the form is open.
  bool started = false;
  const auto open = [&] { room_.Run(kim, [&] { Window(kim).Modify([&] { return started; }); }); };

  // Below the two players: refused, the form stays.
  open();
  // One player is fewer than the two already in the room.
  Choose(kim, RoomForm("PlayersGroup/Players"), 3);  // 1 player
  Press(kim, RoomForm("Confirm"));
  EXPECT_TRUE(Toasted(Localized(msg::MODIFY_BELOW_PLAYERS)));
  EXPECT_TRUE(ShownAt(kim, ROOM_WINDOW));
  room_.Step(10);
  EXPECT_EQ(made.MaxPlayers(), 6);

  // Exactly the two players, survival and team: accepted; the mode change resets the map.
  Choose(kim, RoomForm("PlayersGroup/Players"), 2);
  Choose(kim, RoomForm("ModeGroup/ModeDropdown"), 1);
  SetToggle(kim, RoomForm("IsTeamGroup/Team"), true);
  Press(kim, RoomForm("Confirm"));
  EXPECT_FALSE(ShownAt(kim, ROOM_WINDOW));
  ASSERT_TRUE(room_.StepUntil([&] { return made.MaxPlayers() == 4 && *made.Property("mode") == Value(1); }));
  // The map was 3; going from mode 0 to mode 1 puts it back to 0.
  EXPECT_EQ(*made.Property("map"), Value(0));
  EXPECT_EQ(*made.Property("isTeam"), Value(true));

  // The same mode again leaves the map alone.
  room_.Run(kim, [&] { made.SetCustomProperties({{"map", Value(2)}}); });
  ASSERT_TRUE(room_.StepUntil([&] { return *made.Property("map") == Value(2); }));
  open();
  EXPECT_EQ(At(kim, RoomForm("ModeGroup/ModeDropdown"))->GetComponent<engine::Dropdown>()->value, 1);
  // Reopened, the form shows the room's present state: 4 places less two are 2 players, which is
  // option 2.
  EXPECT_EQ(At(kim, RoomForm("PlayersGroup/Players"))->GetComponent<engine::Dropdown>()->value, 2);
  SetToggle(kim, RoomForm("TrapGroup/IsTrap"), true);
  Press(kim, RoomForm("Confirm"));
  ASSERT_TRUE(room_.StepUntil([&] { return *made.Property("isTrap") == Value(true); }));
  // The mode was 1 before and after, so the map set above survives the update.
  EXPECT_EQ(*made.Property("map"), Value(2));

  // Once the game has started: refused, and the form closes.
  open();
  started = true;
  // A real change, so that a trap flag still true at the end proves the update was not sent.
  SetToggle(kim, RoomForm("TrapGroup/IsTrap"), false);
  Press(kim, RoomForm("Confirm"));
  EXPECT_TRUE(Toasted(Localized(msg::MODIFY_AFTER_START)));
  EXPECT_FALSE(ShownAt(kim, ROOM_WINDOW));
  room_.Step(10);
  EXPECT_EQ(*made.Property("isTrap"), Value(true));
}

}  // namespace
}  // namespace game::testing
