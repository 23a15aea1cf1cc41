#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "game/rooms/SessionFlags.h"
#include "tests/game/lobby/LobbyFixture.h"

namespace game::testing {
namespace {

namespace msg = lobby_messages;

// Entering the lobby: it connects through the backend manager, joins the default lobby,
// shows the version and the counts, the ads, and "NoRooms" over an empty list.
TEST_F(LobbyTest, EnteringConnectsShowsTheCountsAndAnEmptyList) {
  RoomClient& kim = Lobby("kim");
  EXPECT_EQ(Backend(kim).connects, 1);
  EXPECT_EQ(Ad(kim).banners, 1);
  EXPECT_EQ(Ad(kim).interstitials, 1);
  EXPECT_EQ(kim.S().KeepAliveInBackground(), NetworkVocabulary::KEEP_ALIVE_LOBBY);
  EXPECT_EQ(TextAt(kim, Ui("Title/Version")), std::string("Ver. ") + NINJA_CLIENT_VERSION);
  EXPECT_TRUE(ShownAt(kim, Ui("NoRooms")));
  EXPECT_TRUE(Listed(kim).empty());
  EXPECT_FALSE(ShownAt(kim, Ui("LoadingCircle")));

  // Another player in a room: one online, ... the counts come with the next list update.
  MultiplayerClient& lee = Owner("lee", {"lee의 방", Props(0, false, false)}, kim.S().GameVersion());
  ASSERT_TRUE(room_.StepUntil([&] { return Listed(kim).size() == 1; }));
  room_.Step(5);
  EXPECT_EQ(TextAt(kim, Ui("Title/Status")),
            platform::Localization::Format(
                msg::STATUS, {std::to_string(kim.S().CountOfPlayers()),
                              std::to_string(kim.S().CountOfPlayers() - kim.S().CountOfPlayersInRooms())}));
  EXPECT_FALSE(ShownAt(kim, Ui("NoRooms")));
  lee.LeaveRoom();
  ASSERT_TRUE(room_.StepUntil([&] { return Listed(kim).empty(); }));
  EXPECT_TRUE(ShownAt(kim, Ui("NoRooms")));

  // Entering the lobby again after a match clears this client's "back from a match" flag.
  SessionFlags::Of(kim.E()).isFromGame = true;
  ASSERT_TRUE(kim.E().LoadScene(SceneNames::LOBBY));
  ASSERT_TRUE(room_.StepUntil([&] { return !SessionFlags::Of(kim.E()).isFromGame; }));
}

TEST_F(LobbyTest, ANegativeSilverBalanceSendsThePlayerBackToTheMainScreen) {
  LobbyBackend::startingSilver = -50;
  RoomClient& kim = room_.AddClient("kim", Options());
  ASSERT_TRUE(kim.E().LoadScene(SceneNames::LOBBY));
  ASSERT_TRUE(room_.StepUntil([&] { return kim.E().ActiveSceneName() == SceneNames::MAIN; }));
  EXPECT_EQ(Backend(kim).connects, 0);
  EXPECT_FALSE(kim.S().IsConnected());
}

// Every filter and their mix over four rooms; "NoRooms" stays hidden while any room exists.
TEST_F(LobbyTest, TheFiltersRebuildTheListAndNoRoomsFollowsTheUnfilteredRooms) {
  RoomClient& kim = Lobby("kim");
  const std::string version = kim.S().GameVersion();
  Owner("a", {"racing-trap-solo", Props(0, true, false)}, version);
  Owner("b", {"racing-team", Props(0, false, true)}, version);
  Owner("c", {"survival-solo", Props(1, false, false)}, version);
  Owner("d", {"survival-trap-team", Props(1, true, true)}, version);
  ASSERT_TRUE(room_.StepUntil([&] { return Listed(kim).size() == 4; }));
  struct Case {
    int mode, trap, team;
    std::vector<std::string> listed;
  };
  const std::vector<Case> cases{
      {2, 0, 0, {"survival-solo", "survival-trap-team"}},
      {1, 0, 0, {"racing-team", "racing-trap-solo"}},
      {0, 1, 0, {"racing-trap-solo", "survival-trap-team"}},
      {0, 2, 0, {"racing-team", "survival-solo"}},
      {0, 0, 1, {"racing-team", "survival-trap-team"}},
      {0, 0, 2, {"racing-trap-solo", "survival-solo"}},
      {2, 2, 1, {}},
      {0, 0, 0, {"racing-team", "racing-trap-solo", "survival-solo", "survival-trap-team"}},
  };
  for (const Case& c : cases) {
    Choose(kim, Ui("Filters/ModeDropdown"), c.mode);
    Choose(kim, Ui("Filters/IsTrapDropdown"), c.trap);
    Choose(kim, Ui("Filters/IsTeamDropdown"), c.team);
    EXPECT_EQ(Listed(kim), c.listed) << c.mode << " " << c.trap << " " << c.team;
    EXPECT_FALSE(ShownAt(kim, Ui("NoRooms")));
  }
}

// A room of capacity 4 (occupancy 6) with "players" 4 and five members.
TEST_F(LobbyTest, AnEntryShowsModeMapTrapTeamPlayersAndSpectators) {
  RoomClient& kim = Lobby("kim");
  const std::string version = kim.S().GameVersion();
  Owner("a", {"full", Props(1, true, true, 4, "", 2), 6}, version);
  for (const char* member : {"b", "c", "d", "e"}) Member(member, "full", version);
  Owner("f", {"plain", Props(0, false, false, 1, "", 1), 3}, version);
  ASSERT_TRUE(room_.StepUntil([&] {
    engine::GameObject* entry = Entry(kim, "full");
    return entry != nullptr && entry->GetComponent<RoomListItem>()->Room().playerCount == 5 && Entry(kim, "plain");
  }));
  struct Case {
    const char* room;
    std::vector<std::string> texts;  // Name, Mode, Map, IsTrap, IsTeam, Players, Spectators
  };
  const std::vector<Case> cases{
      {"full", {"full", "서바이벌", Localized("survival_sky"), "함정전", "팀전", "플레이어  4 / 4", "관전자  1 / 3"}},
      {"plain", {"plain", "레이싱", Localized("title1-2"), "", "개인전", "플레이어  1 / 1", "관전자  0 / 3"}},
  };
  const std::vector<std::string> parts{"Name", "Mode", "Map", "IsTrap", "IsTeam", "Players", "Spectators"};
  for (const Case& c : cases) {
    engine::GameObject* entry = Entry(kim, c.room);
    ASSERT_NE(entry, nullptr) << c.room;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      auto* text = entry->transform().Find(parts[i])->gameObject().GetComponent<engine::Text>();
      EXPECT_EQ(text->text, c.texts[i]) << c.room << " " << parts[i];
    }
  }
}

// The ban list is compared by whole nickname: "lee" is refused, "le" gets in.
TEST_F(LobbyTest, ABannedNicknameIsRefusedAndAPartOfOneIsNot) {
  RoomClient& lee = Lobby("lee");
  RoomClient& le = Lobby("le");
  Owner("owner", {"kicked-two", Props(0, false, false, 1, "kim,lee,")}, lee.S().GameVersion());
  ASSERT_TRUE(room_.StepUntil([&] { return Entry(lee, "kicked-two") && Entry(le, "kicked-two"); }));

  Touch(lee, "kicked-two");
  room_.Step(10);
  EXPECT_TRUE(Toasted(Localized(msg::BANNED)));
  EXPECT_FALSE(lee.S().InRoom());
  EXPECT_EQ(Backend(lee).deviceChecks, 1);

  Touch(le, "kicked-two");
  ASSERT_TRUE(InRoomScene(le));
  EXPECT_TRUE(room_.StepUntil([&] {
    const Value* ready = le.S().InRoom() ? le.S().LocalPlayer()->Property("ready") : nullptr;
    return ready != nullptr && *ready == Value(false);
  }));
}

// Any other refusal (here a full room) shows the general message and keeps the lobby.
TEST_F(LobbyTest, AJoinTheServerRefusesShowsTheFailureAndStaysInTheLobby) {
  RoomClient& kim = Lobby("kim");
  Owner("owner", {"full", Props(0, false, false), 1}, kim.S().GameVersion());
  ASSERT_TRUE(room_.StepUntil([&] { return Entry(kim, "full") != nullptr; }));
  Touch(kim, "full");
  ASSERT_TRUE(room_.StepUntil([&] { return Toasted(Localized(msg::JOIN_FAILED)); }));
  EXPECT_FALSE(kim.S().InRoom());
  ASSERT_TRUE(room_.StepUntil([&] { return kim.S().InLobby(); }));
  EXPECT_EQ(kim.E().ActiveSceneName(), SceneNames::LOBBY);
}

// A failed device check sends the player to the main screen instead of into the room.
TEST_F(LobbyTest, AFailedDeviceCheckLoadsTheMainScreen) {
  RoomClient& kim = Lobby("kim");
  Owner("owner", {"open", Props(0, false, false)}, kim.S().GameVersion());
  ASSERT_TRUE(room_.StepUntil([&] { return Entry(kim, "open") != nullptr; }));
  LobbyBackend::deviceConfirmed = false;
  Touch(kim, "open");
  ASSERT_TRUE(room_.StepUntil([&] { return kim.E().ActiveSceneName() == SceneNames::MAIN; }));
  EXPECT_FALSE(kim.S().InRoom());
}

// The same nickname as a member already there (the same player on another device): refused.
TEST_F(LobbyTest, AMemberWithTheSameNicknameMakesThePlayerLeaveTheRoom) {
  RoomClient& kim = Lobby("kim", "kim-phone");
  Owner("kim", {"mine", Props(0, false, false)}, kim.S().GameVersion());
  ASSERT_TRUE(room_.StepUntil([&] { return Entry(kim, "mine") != nullptr; }));
  Touch(kim, "mine");
  ASSERT_TRUE(room_.StepUntil([&] { return Toasted(Localized(msg::SAME_NICKNAME)); }));
  ASSERT_TRUE(room_.StepUntil([&] { return !kim.S().InRoom() && kim.S().InLobby(); }));
  EXPECT_EQ(kim.E().ActiveSceneName(), SceneNames::LOBBY);
}

// The back key: opens the exit question, then closes what lies on top, one at a time.
TEST_F(LobbyTest, TheBackKeyOpensTheExitWindowThenClosesTheWindowOnTop) {
  RoomClient& kim = Lobby("kim");
  const auto back = [&] {
    kim.E().Input().QueueKey(engine::Key::Escape, true);
    room_.Step(1);
    kim.E().Input().QueueKey(engine::Key::Escape, false);
    room_.Step(1);
  };
  Press(kim, Ui("CreateButton"));
  ASSERT_TRUE(ShownAt(kim, Ui("RoomWindow")));
  back();
  EXPECT_TRUE(ShownAt(kim, Ui("ExitWindow")));
  EXPECT_TRUE(ShownAt(kim, Ui("RoomWindow")));
  back();
  EXPECT_FALSE(ShownAt(kim, Ui("RoomWindow")));
  EXPECT_TRUE(ShownAt(kim, Ui("ExitWindow")));
  back();
  EXPECT_FALSE(ShownAt(kim, Ui("ExitWindow")));
  back();
  Press(kim, Ui("ExitWindow/Background/Exit"));
  ASSERT_TRUE(room_.StepUntil([&] { return kim.E().ActiveSceneName() == SceneNames::MAIN; }));
  room_.StepSeconds(1.0f);  // the lobby does not reconnect on its way out
  EXPECT_FALSE(kim.S().IsConnected());
  EXPECT_EQ(Backend(kim).connects, 1);
}

}  // namespace
}  // namespace game::testing
