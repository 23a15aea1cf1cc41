/*
 * Tests the leaderboard window against a real backend: paging at the end of the list, switching
 * statistics, a failed page, and opening and closing. The fixture's helpers all work on one window
 * that each test builds itself, after which Open waits for the first page and ScrollToEndAsks
 * triggers the following ones.
 */
#include <gtest/gtest.h>

#include "engine/base/UrlOpener.h"
#include "engine/ui/Image.h"
#include "game/backend/BackendMessages.h"
#include "game/core/Deployment.h"
#include "game/screens/ranks/RankTierWindow.h"
#include "tests/game/screens/ranks/ScreenFixture.h"

namespace game::testing {
namespace {

using screens::RankRows;

class RankTierWindowTest : public ScreenTest {
 protected:
  void Open(const std::string& statistic) {
    window->Show(statistic);
    // The window shows itself only when its first page has come. Waiting for the backend to be
    // idle as well keeps that first request from being mistaken for a later page.
    ASSERT_TRUE(StepUntil([&] { return window->IsShown() && !Backend()->IsLoading(); })) << statistic;
  }
  // The rows shown; none while the window has never opened (it finds its list then).
  int Rows() { return window->Content ? RankRows::Count(*window->Content) : 0; }
  engine::GameObject& Row(int index) {
    return window->Content->transform().Children().at(static_cast<std::size_t>(index))->gameObject();
  }
  std::string Cell(int index, const char* cell) {
    return Row(index).transform().Find(cell)->gameObject().GetComponent<engine::Text>()->text;
  }
  bool MedalShown(int index) { return RankRows::MedalOf(Row(index))->gameObject().ActiveSelf(); }
  engine::ScrollRect& List() {
    return *At("Canvas/RankTierWindow/Background/Scroll")->GetComponent<engine::ScrollRect>();
  }
  // Scrolls the list to its end and says whether that asked the backend for a page.
  bool ScrollToEndAsks() {
    // Going to the top first (1 is the top, 0 the end) makes the second call a real move even when
    // the list already stands at its end. No frame runs in between, so the request has to be
    // visible at once.
    List().SetVerticalNormalizedPosition(1.0f);
    List().SetVerticalNormalizedPosition(0.0f);
    return Backend()->IsLoading();
  }

  RankTierWindow* window = nullptr;
};

TEST_F(RankTierWindowTest, FortyFivePlayersComeInPagesOfTwentyTwentyAndFive) {
  AddPlayers("stage4", 45, -12340, 10);
  SignUp("viewer");
  window = RankTierWindow::Build(*canvas);
  Open("stage4");
  EXPECT_EQ(Rows(), 20);
  EXPECT_FALSE(window->isLeaderboardEnd);

  // A finger drags the list to its end: the next page comes below.
  DragUp(700.0f);
  // The backend hands out pages of twenty, so 45 players arrive as 20, 40 and 45 rows.
  ASSERT_TRUE(StepUntil([&] { return Rows() == 40; }));
  EXPECT_FALSE(window->isLeaderboardEnd);

  ASSERT_TRUE(ScrollToEndAsks());
  ASSERT_TRUE(StepUntil([&] { return Rows() == 45; }));
  EXPECT_TRUE(window->isLeaderboardEnd) << "the third page had five players and the sentinel";
  EXPECT_EQ(window->leaderboards.size(), 45u) << "the sentinel's row is left out";

  EXPECT_FALSE(ScrollToEndAsks()) << "no request after the short page";
  Settle();
  EXPECT_EQ(Rows(), 45);

  // Rank, name, time in seconds, and medals for the first ten.
  EXPECT_EQ(Cell(0, "Rank"), "1");
  EXPECT_EQ(Cell(0, "Name"), "ninja00");
  EXPECT_EQ(Cell(0, "Record"), "12.34");
  EXPECT_EQ(Cell(44, "Rank"), "45");
  EXPECT_EQ(Cell(44, "Name"), "ninja44");
  // Times are stored as negative milliseconds, so that a higher value is a better one. The last
  // player has -12340 - 44 * 10 = -12780, shown as 12.78 seconds.
  EXPECT_EQ(Cell(44, "Record"), "12.78");
  EXPECT_TRUE(MedalShown(0));
  EXPECT_TRUE(MedalShown(9));
  EXPECT_FALSE(MedalShown(10));
  EXPECT_FALSE(MedalShown(44));
  const engine::Image& gold = *RankRows::MedalOf(Row(0));
  const engine::Image& steel = *RankRows::MedalOf(Row(3));
  EXPECT_TRUE(gold.sprite != steel.sprite || !(gold.color == steel.color))
      << "the first and the fourth place wear different medals";
}

// One window serves several statistics in turn, so the rows, the end mark and the scroll position
// of the previous one must not leak into the next.
TEST_F(RankTierWindowTest, AnotherStatisticAfterTheEndPagesFromItsTop) {
  AddPlayers("rank", 2, 1500, 500, "rated");
  AddPlayers("stage6", 25, -20000, 100, "runner");
  SignUp("viewer");
  window = RankTierWindow::Build(*canvas);
  Open("stage6");
  ASSERT_TRUE(ScrollToEndAsks());
  ASSERT_TRUE(StepUntil([&] { return Rows() == 25; }));
  ASSERT_TRUE(window->isLeaderboardEnd);

  // The rating list: the stored rating, 1000 reads "1000".
  Open("rank");
  Step(1);  // the cleared rows are gone at the end of the frame
  ASSERT_EQ(Rows(), 2);
  EXPECT_EQ(window->statName, "rank");
  EXPECT_EQ(Cell(0, "Record"), "1500");
  // The second player has 1500 - 500 = 1000. A rating is printed as stored, without the division
  // by 1000 that stage times get.
  EXPECT_EQ(Cell(1, "Record"), "1000");
  EXPECT_EQ(Cell(1, "Name"), "rated01");
  EXPECT_FALSE(window->isLeaderboardEnd) << "a short first page does not end the list";

  // Back on the ended statistic: from its top, and paging again.
  Open("stage6");
  Step(1);
  // Twenty rows and not 22 or 45: both the rating's rows and the earlier pages of this statistic
  // are gone.
  EXPECT_EQ(Rows(), 20);
  EXPECT_EQ(Cell(0, "Name"), "runner00");
  EXPECT_NEAR(List().VerticalNormalizedPosition(), 1.0f, 1e-3f) << "the list starts at its top";
  ASSERT_TRUE(ScrollToEndAsks());
  ASSERT_TRUE(StepUntil([&] { return Rows() == 25; }));
}

TEST_F(RankTierWindowTest, APageThatFailsKeepsTheListAndIsAskedForAgain) {
  AddPlayers("stage7", 25, -30000, 100);
  SignUp("viewer");
  window = RankTierWindow::Build(*canvas);
  Open("stage7");
  server.reset();  // the backend goes away
  ASSERT_TRUE(ScrollToEndAsks());
  ASSERT_TRUE(StepUntil([&] { return Toasted(Localized(backend_messages::LEADERBOARD_FAILED)); }));
  // The toast alone is not enough: were the failed request still counted as loading, the last
  // check would pass without a new one.
  ASSERT_TRUE(StepUntil([&] { return !Backend()->IsLoading(); }));
  EXPECT_EQ(Rows(), 20);
  EXPECT_EQ(window->leaderboards.size(), 20u);
  // A failed page must not be taken for the short page that ends a list, or scrolling would never
  // ask again.
  EXPECT_FALSE(window->isLeaderboardEnd);
  EXPECT_TRUE(ScrollToEndAsks()) << "the next scroll to the end asks again";
}

TEST_F(RankTierWindowTest, OpeningClosingAndItsButtons) {
  window = RankTierWindow::Build(*canvas);
  // By now the game has reported a new user, so nobody is signed in and the window has to refuse
  // to open.
  ASSERT_TRUE(StepUntil([&] { return CountOf(GameEvent::NEW_USER) > 0; }));
  window->Show("stage4");
  EXPECT_TRUE(Toasted(Localized(RankTierWindow::SIGN_IN_REQUIRED))) << "not signed in yet";
  Settle();
  EXPECT_FALSE(window->IsShown());

  AddPlayers("stage4", 3, -12340, 10);
  SignUp("viewer");
  // Closed before its first page came: the page opens nothing.
  window->Show("stage4");
  // Hides the window while its request is still under way, so the answer arrives at a closed
  // window.
  window->Hide();
  ASSERT_TRUE(StepUntil([&] { return !Backend()->IsLoading(); }));
  Settle();
  EXPECT_FALSE(window->IsShown());
  EXPECT_EQ(Rows(), 0);

  Open("stage4");
  EXPECT_EQ(Rows(), 3);
  std::vector<std::string> opened;
  // Records the address and opens no browser. The lambda refers to a local vector, so the launcher
  // is put back right after the press.
  engine::SetUrlLauncherForTesting([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  Press("Canvas/RankTierWindow/Background/Community");
  engine::SetUrlLauncherForTesting({});
  EXPECT_EQ(opened, std::vector<std::string>{Deployment::Values().communityUrl});
  Press("Canvas/RankTierWindow/Background/Close");
  EXPECT_FALSE(window->IsShown());
  EXPECT_TRUE(window->leaderboards.empty());
}

}  // namespace
}  // namespace game::testing
