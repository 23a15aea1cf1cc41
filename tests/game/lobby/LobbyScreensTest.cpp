/*
 * Drives one client, kim, through the room list, its filters, the room window and the password
 * prompt, and saves a picture at each stop beside the checks. The tests that need rooms start from
 * BusyLobby, which waits until kim's list shows them; the others begin with an empty lobby. Each
 * test calls Draw before its first Shoot, and the one that enters a room calls it after the change
 * of scene.
 */
#include <string>
#include <vector>

#include "tests/game/lobby/LobbyFixture.h"

namespace game::testing {
namespace {

// The lobby as a player sees it, drawn at the phone's size; the pictures go to
// $NINJA_SCREEN_SHOTS when that names a folder.
class LobbyScreensTest : public LobbyTest {
 protected:
  // A lobby with six rooms of every kind, one of them full with a spectator, one locked.
  RoomClient& BusyLobby() {
    RoomClient& kim = Lobby("kim");
    const std::string version = kim.S().GameVersion();
    Owner("민준", {"민준의 방", Props(0, false, false, 1, "", 0)}, version);
    Owner("서연", {"함정 레이스 초보만", Props(0, true, false, 2, "", 3), 5}, version);
    Owner("도윤", {"서바이벌 팀전 고수", Props(1, false, true, 4, "", 1)}, version);
    // With the owner these four make five players, the count the wait below looks for.
    for (const char* member : {"하준", "지우", "예준", "수아"}) Member(member, "서바이벌 팀전 고수", version);
    Owner("지호", {"비밀의 방", Props(1, true, true, 1, "", 2, "1234"), 4}, version);
    Owner("은우", {"Ninja Run 7", Props(0, false, true, 1, "", 8)}, version);
    Owner("하은", {"숲길 달리기", Props(0, true, true, 1, "", 5), 3}, version);
    // The rooms reach kim's list over several steps, so the count of six alone is not enough: the
    // full room's entry must also have caught up with its last member.
    EXPECT_TRUE(room_.StepUntil([&] {
      const engine::GameObject* full = Entry(kim, "서바이벌 팀전 고수");
      return Listed(kim).size() == 6 && full != nullptr && full->GetComponent<RoomListItem>()->Room().playerCount == 5;
    }));
    return kim;
  }
};

TEST_F(LobbyScreensTest, TheListWithItsFilters) {
  RoomClient& kim = BusyLobby();
  Draw(kim);
  Shoot("lobby-rooms.png");
  struct Case {
    const char* dropdown;
    int option;
    const char* picture;
    std::size_t listed;
  };
  // The counts follow from the Props in BusyLobby: two rooms have mode 1, three have traps, and
  // team option 2 leaves the two rooms whose team flag is false.
  for (const Case& c : std::vector<Case>{{"ModeDropdown", 2, "lobby-filter-mode.png", 2},
                                         {"IsTrapDropdown", 1, "lobby-filter-trap.png", 3},
                                         {"IsTeamDropdown", 2, "lobby-filter-team.png", 2}}) {
    Choose(kim, Ui(std::string("Filters/") + c.dropdown), c.option);
    Shoot(c.picture);
    EXPECT_EQ(Listed(kim).size(), c.listed) << c.picture;
    EXPECT_FALSE(ShownAt(kim, Ui("NoRooms")));
    // Back to option 0 before the next case, so that each count is the work of one filter alone.
    Choose(kim, Ui(std::string("Filters/") + c.dropdown), 0);
  }
  // Every part the screen looks for is in its templates, and every text key is in the table.
  EXPECT_EQ(room_.Log().EngineErrors(), std::vector<std::string>{});
}

TEST_F(LobbyScreensTest, AnEmptyLobby) {
  RoomClient& kim = Lobby("kim");
  Draw(kim);
  Shoot("lobby-empty.png");
  EXPECT_TRUE(ShownAt(kim, Ui("NoRooms")));
}

TEST_F(LobbyScreensTest, TheRoomWindowAndThePasswordPrompt) {
  RoomClient& kim = BusyLobby();
  Draw(kim);
  Press(kim, Ui("CreateButton"));
  Type(kim, Ui("RoomWindow/Background/NameGroup/Name"), "같이 달려요 1");
  Shoot("room-window-create.png");
  EXPECT_TRUE(ShownAt(kim, Ui("RoomWindow/Background/NameGroup")));
  Press(kim, Ui("RoomWindow/Background/Close"));
  // This room has a password, so touching it brings up the prompt instead of joining.
  Touch(kim, "비밀의 방");
  Type(kim, Ui("JoinWindow/Panel/PasswordGroup/InputField"), "1234");
  Shoot("password-prompt.png");
  EXPECT_TRUE(ShownAt(kim, Ui("JoinWindow/Panel")));
  EXPECT_EQ(room_.Log().EngineErrors(), std::vector<std::string>{});
}

TEST_F(LobbyScreensTest, TheRoomWindowInModifyMode) {
  RoomClient& kim = Lobby("kim");
  Press(kim, Ui("CreateButton"));
  Choose(kim, Ui("RoomWindow/Background/ModeGroup/ModeDropdown"), 1);
  Press(kim, Ui("RoomWindow/Background/Confirm"));
  ASSERT_TRUE(InRoomScene(kim));
  Draw(kim);
  auto* window = At(kim, "RoomCanvas/RoomWindow")->GetComponent<RoomWindow>();
  // The callback answers whether the game has started; false lets the form open for changes.
  room_.Run(kim, [window] { window->Modify([] { return false; }); });
  Shoot("room-window-modify.png");
  EXPECT_FALSE(ShownAt(kim, "RoomCanvas/RoomWindow/Background/NameGroup"));
  EXPECT_EQ(room_.Log().EngineErrors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace game::testing
