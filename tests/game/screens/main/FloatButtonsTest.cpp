/*
 * Tests the online-play button on the main screen and the pair of match buttons it opens. The way
 * in is checked as a chain: signed in, then the stage, then the silver, with a toast for each
 * refusal. Past it, the ranked button goes through the room connector and the normal button
 * through a device check against the server's stored data. Most tests therefore sign up, set stage
 * 3 and press the online button before they reach the pair.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/backend/BackendMessages.h"
#include "game/core/SceneNames.h"
#include "game/screens/main/FloatButtons.h"
#include "game/screens/main/MainBackground.h"
#include "game/screens/main/MainMessages.h"
#include "tests/game/screens/main/MainScreenFixture.h"

namespace game::testing {
namespace {

namespace msg = main_messages;

class FloatButtonsTest : public MainScreenTest {
 protected:
  static std::string Float(const std::string& path) { return Ui("FloatButtons/" + path); }
  bool PairShown() { return ShownAt(Float("Pair")); }
  // Presses the online-play button; returns the toast it gave, or "" for none.
  std::string PressOnline() {
    // The history is cleared first, so the toast returned can only come from this press and not
    // from sign-up or an earlier case.
    platform::Toast::ClearHistory();
    Press(Float("OnlineButton"));
    Step(1);
    const auto& history = platform::Toast::History();
    return history.empty() ? "" : history.back();
  }
  void SetSilver(std::int32_t silver) {
    bool done = false;
    // The call takes a difference, not a total: going from 0 to -1 sends -1, and going back to 0
    // sends 1. The balance changes only once the backend has answered, hence the wait.
    Account().UpdateSilver(silver - Account().Silver(), [&] { done = true; }, {});
    ASSERT_TRUE(StepUntil([&] { return done; }));
    ASSERT_EQ(Account().Silver(), silver);
  }
};

TEST_F(FloatButtonsTest, OnlinePlayOpensForASignedInPlayerPastStageThreeWithoutDebt) {
  EXPECT_EQ(PressOnline(), Localized(msg::PLEASE_SIGN_IN));
  SignedUp("racer");
  struct Case {
    std::int32_t stage, silver;
    std::string_view refusal;  // empty: the pair opens
  };
  // The last row differs from the first only in its stage and from the second only in its silver,
  // so each refusal has one cause. A balance of exactly 0 is allowed. The last row also leaves the
  // pair open for the closing check after the loop.
  const Case cases[] = {
      {2, 0, msg::NEEDS_STAGE_THREE},
      {3, -1, msg::NEEDS_SILVER},
      {3, 0, ""},
  };
  for (const Case& c : cases) {
    // Gives each row its own number in a failure message: 200, 299 and 300.
    SCOPED_TRACE(c.stage * 100 + c.silver);
    Account().SetStage(c.stage);
    SetSilver(c.silver);
    EXPECT_EQ(PressOnline(), Localized(c.refusal));
    EXPECT_EQ(PairShown(), c.refusal.empty());
  }
  EXPECT_EQ(PressOnline(), "");
  EXPECT_FALSE(PairShown()) << "the button closes what it opened";
}

// The pair as a player sees it over the main screen, saved into $NINJA_SCREEN_SHOTS.
TEST_F(FloatButtonsTest, ThePairDrawsOverTheMainScreen) {
  // The background pans by itself; stopped, it does not make the saved picture depend on how many
  // frames have run.
  At(Ui("Background"))->GetComponent<MainBackground>()->SetEnabled(false);
  SignedUp("online");
  Account().SetStage(3);
  Draw();
  Step(200);  // past the toasts
  PressOnline();
  ASSERT_TRUE(PairShown());
  Step(10);  // grown to its size
  EXPECT_EQ(TextAt(Float("Pair/NormalButton/Text")), Localized("normal_match"));
  EXPECT_EQ(TextAt(Float("Pair/RankButton/Text")), Localized("rank_match"));
  Save("main-online.png");
}

TEST_F(FloatButtonsTest, APressOutsideClosesThePairAndAPressOnItDoesNot) {
  SignedUp("presser");
  Account().SetStage(3);
  PressOnline();
  ASSERT_TRUE(PairShown());
  Settle(10);  // the pair has grown to its size
  engine::UISystem& ui = engine::UISystem::Of(E());
  // The tap is aimed at a screen point, so the layout must be current before the centres are
  // worked out, or the taps could land beside the buttons.
  ui.UpdateLayout();
  auto centre = [&](const std::string& path) {
    engine::GameObject& object = *At(path);
    // The rectangle's centre is in the object's own space and has to be carried over to screen
    // space for Tap.
    return ui.LocalToScreen(object)->Apply(object.GetComponent<engine::RectTransform>()->Rect().Center());
  };
  Tap(centre(Float("Pair/NormalButton")));
  EXPECT_TRUE(PairShown());
  Tap(centre(Ui("TopBar")));
  EXPECT_FALSE(PairShown());
}

TEST_F(FloatButtonsTest, RankedPlayConnectsFirstAndNormalPlayOpensTheLobbyAfterTheDeviceCheck) {
  E().Scenes().Register(std::string(SceneNames::LOBBY), [](engine::Engine&) {});  // the lobby's own tests cover it
  SignedUp("checker");
  Account().SetStage(3);
  PressOnline();
  ASSERT_TRUE(PairShown());

  // Not connected: the ranked button connects, busy, and says so. This backend signs no room
  // tickets, so the connector is never called, the failure is reported and the busy flag goes.
  int connects = 0;
  // Stands in for the real connector and only counts calls, so the test can prove that a failed
  // ticket request stops before any connection.
  BackendManager::SetRoomConnector(
      {[&](const std::string&, const std::string&, const std::string&) { ++connects; }, [] {}});
  platform::Toast::ClearHistory();
  // Settles beforehand that the account has a rank, so a failure further down has another cause.
  ASSERT_NE(Account().Rank(), 0);
  Press(Float("Pair/RankButton"));
  EXPECT_TRUE(Toasted(Localized(msg::CONNECTING_RANK_SERVER)));
  EXPECT_TRUE(Account().IsLoading());
  ASSERT_TRUE(StepUntil([&] { return Toasted(Localized(backend_messages::CONNECTION_POOR)); }));
  EXPECT_FALSE(Account().IsLoading());
  EXPECT_EQ(connects, 0);
  EXPECT_EQ(E().ActiveSceneName(), SceneNames::MAIN);
  // The connector is set through a static call and its lambda refers to the local counter, so it
  // must be replaced before this test returns.
  BackendManager::SetRoomConnector({});

  // The failed ranked attempt left the pair open and the player signed in, so the normal button
  // can be pressed straight away.
  Press(Float("Pair/NormalButton"));
  ASSERT_TRUE(StepUntil([&] { return E().ActiveSceneName() == SceneNames::LOBBY; })) << "the device check passes";
  EXPECT_TRUE(Account().IsLogin());
}

TEST_F(FloatButtonsTest, NormalPlayFromAnotherDeviceSignsOutInsteadOfOpeningTheLobby) {
  E().Scenes().Register(std::string(SceneNames::LOBBY), [](engine::Engine&) {});
  SignedUp("checker");
  Account().SetStage(3);
  PressOnline();
  ASSERT_TRUE(PairShown());
  // Written directly into the server's store, so the client knows nothing of the other device
  // until its own check reads the data.
  server->GetStore().UpdateUserData(Account().Id(), {{"DeviceId", "another-device"}});
  platform::Toast::ClearHistory();
  Press(Float("Pair/NormalButton"));
  ASSERT_TRUE(StepUntil([&] { return !Account().IsLogin(); }));
  // A few more frames let the toast appear and would give a wrongly started lobby load the time to
  // show in the scene name below.
  Settle(5);
  EXPECT_TRUE(Toasted(Localized(backend_messages::OTHER_DEVICE)));
  EXPECT_EQ(E().ActiveSceneName(), SceneNames::MAIN);
}

}  // namespace
}  // namespace game::testing
