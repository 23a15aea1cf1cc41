/*
 * Runs the whole main screen against the test backend: naming a new player, switching seasons, the
 * back key, the custom-id sign-in, the busy indicator and the moving background. The fixture
 * enters the scene before the start-up sign-in has answered, so tests that depend on that answer
 * first wait for the nickname window. Input goes in through fields, buttons and queued keys, and
 * results are read from the objects on the canvas, the toasts and the account. Quitting is
 * observed through a counter that the fixture resets around each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/settings/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/BackendMessages.h"
#include "game/screens/main/MainBackground.h"
#include "game/screens/main/MainMessages.h"
#include "game/screens/main/UpdateWindow.h"
#include "game/single_player/TutorialManager.h"
#include "platform/localization/Localization.h"
#include "tests/game/screens/main/MainScreenFixture.h"

namespace game::testing {
namespace {

TEST_F(MainScreenTest, ANewPlayerChoosesANameWithinTheRulesAndIsTakenToTheTutorialAndBack) {
  ASSERT_TRUE(StepUntil([&] { return ShownAt(Ui("NewUserWindow")); })) << "NEW_USER opens the nickname window";
  const std::string field = Ui("NewUserWindow/Background/InputField");
  struct Refusal {
    const char* name;
    std::string_view message;
  };
  // Each row breaks one rule. The first two names are three characters long, a length that is
  // accepted further down, so only the space or the underscore can refuse them. The others are
  // plain letters or nothing, with lengths of 2, 0 and 16.
  const Refusal refusals[] = {
      {"a b", backend_messages::NICKNAME_SPECIAL_CHARACTERS},
      {"a_b", backend_messages::NICKNAME_SPECIAL_CHARACTERS},
      {"ab", backend_messages::NICKNAME_LENGTH},
      {"", backend_messages::NICKNAME_LENGTH},
      {"abcdefghijklmnop", backend_messages::NICKNAME_LENGTH},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    // Neighbouring rows expect the same message, so a toast left from the row before would let the
    // next one pass by mistake.
    platform::Toast::ClearHistory();
    Type(field, refusal.name);
    Press(Ui("NewUserWindow/Background/Confirm"));
    Settle(5);
    EXPECT_TRUE(Toasted(Localized(refusal.message)));
    EXPECT_TRUE(ShownAt(Ui("NewUserWindow"))) << "the window stays for another try";
    EXPECT_FALSE(Account().IsLogin());
  }

  // Three characters, the same length as the first two refused names, which shows that Korean
  // letters are not taken for special characters.
  Type(field, "닌자왕");
  Press(Ui("NewUserWindow/Background/Confirm"));
  ASSERT_TRUE(InScene(SceneNames::TUTORIAL));
  EXPECT_TRUE(Toasted(Localized(backend_messages::ACCOUNT_CREATED)));
  EXPECT_TRUE(Toasted(Localized(main_messages::TUTORIAL_STARTS)));
  EXPECT_EQ(Account().UserName(), "닌자왕");

  engine::GameObject* tutorial = E().Find("TutorialManager");
  ASSERT_NE(tutorial, nullptr);
  tutorial->GetComponent<TutorialManager>()->GoHome();
  ASSERT_TRUE(InScene(SceneNames::MAIN));
  // Coming home builds the main scene anew, so its objects are looked up again by path and no
  // earlier pointer is used.
  ASSERT_NE(Scene(), nullptr);
  EXPECT_FALSE(ShownAt(Ui("NewUserWindow")));
  EXPECT_EQ(TextAt(Ui("TopBar/NameButton/Text")), "닌자왕");
  EXPECT_TRUE(Managers::Instance()->Setting->IsTutorial());
}

TEST_F(MainScreenTest, TheSeasonSwitchShowsOneSeasonAtATimeAndWrapsAround) {
  const std::string first = platform::Localization::Get("season1"), second = platform::Localization::Get("season2");
  EXPECT_EQ(TextAt(Ui("SeasonText")), first);
  EXPECT_TRUE(ShownAt(Ui("Season1/Map1-1")));
  EXPECT_FALSE(ShownAt(Ui("Season2")));
  Press(Ui("NextSeason"));
  EXPECT_EQ(TextAt(Ui("SeasonText")), second);
  EXPECT_FALSE(ShownAt(Ui("Season1")));
  EXPECT_TRUE(ShownAt(Ui("Season2/Map2-8")));
  Press(Ui("NextSeason"));
  // There are two seasons, numbered 0 and 1: the second press goes from 1 round to 0, and the
  // previous button then goes from 0 round to 1.
  EXPECT_EQ(MainScene::Season(), 0) << "past the last season comes the first";
  Press(Ui("PrevSeason"));
  EXPECT_EQ(MainScene::Season(), 1) << "before the first comes the last";

  // The season is the process's: the screen built again shows it.
  ASSERT_TRUE(E().LoadScene(SceneNames::MAIN));
  ASSERT_TRUE(InScene(SceneNames::MAIN));
  EXPECT_EQ(TextAt(Ui("SeasonText")), second);
  EXPECT_TRUE(ShownAt(Ui("Season2")));
}

TEST_F(MainScreenTest, TheBackKeyAsksBeforeQuittingAndAnOldVersionCanOnlyUpdateOrQuit) {
  E().Input().QueueKey(engine::Key::Escape, true);
  Step(1);
  // The release is only queued here and takes effect with the next step. It has to be handled
  // before Escape is queued again, so that the second press counts as a new one.
  E().Input().QueueKey(engine::Key::Escape, false);
  ASSERT_TRUE(ShownAt(Ui("ExitWindow")));
  Press(Ui("ExitWindow/Background/Cancel"));
  EXPECT_FALSE(ShownAt(Ui("ExitWindow")));
  // The count runs on through the test: 0 after cancelling, 1 after leaving, then 2 and 3 from the
  // two buttons of the update window.
  EXPECT_EQ(DesktopActions::QuitRequests(), 0);
  Step(1);
  E().Input().QueueKey(engine::Key::Escape, true);
  Step(1);
  Press(Ui("ExitWindow/Background/Exit"));
  EXPECT_EQ(DesktopActions::QuitRequests(), 1);

  platform::EventBus::Broadcast(GameEvent::OLD_VERSION);
  Step(1);
  ASSERT_TRUE(ShownAt(Ui("UpdateWindow"))) << "the notice is placed on the screen's canvas";
  ASSERT_NE(At(Ui("UpdateWindow"))->GetComponent<UpdateWindow>(), nullptr);
  Press(Ui("UpdateWindow/Background/Update"));
  EXPECT_EQ(DesktopActions::QuitRequests(), 2) << "updating leaves the game for the store page";
  // The update window is still there after its update button was pressed, so the player cannot get
  // past it to the old game.
  Press(Ui("UpdateWindow/Background/Exit"));
  EXPECT_EQ(DesktopActions::QuitRequests(), 3);
}

TEST_F(MainScreenTest, TheCustomIdSignInStartsFromTheLastIdAndClosesOnSuccess) {
  // The start-up's device sign-in answers first (a new device: the nickname window), so its
  // answer cannot land after the custom id's.
  ASSERT_TRUE(StepUntil([&] { return ShownAt(Ui("NewUserWindow")); }));
  const std::string id = "tester-7";
  const std::string account = server->GetStore().CreateCustomIdAccount(id);
  // With a name already granted, the sign-in finds a finished account and has no reason to ask for
  // a nickname.
  server->GetStore().GrantName(account, "tester7");
  // Stored before the broadcast, because the window fills its field from this setting when it
  // opens.
  E().Settings().SetString(SettingManager::TESTER_ID_KEY, id);
  platform::EventBus::Broadcast(GameEvent::PC_LOGIN);
  ASSERT_TRUE(ShownAt(Ui("LoginWindow")));
  auto* field = At(Ui("LoginWindow/Background/IdField"))->GetComponent<engine::InputField>();
  EXPECT_EQ(field->text, id);
  Press(Ui("LoginWindow/Background/Confirm"));
  ASSERT_TRUE(StepUntil([&] { return !ShownAt(Ui("LoginWindow")); }));
  // The window closing, the account changing and the nickname window going are waited for one by
  // one, so the test does not need them in the same frame.
  EXPECT_TRUE(StepUntil([&] { return Account().Id() == account; }));
  EXPECT_TRUE(StepUntil([&] { return !ShownAt(Ui("NewUserWindow")); })) << "the named account needs no nickname";
}

TEST_F(MainScreenTest, TheIndicatorFollowsTheBusyFlag) {
  Settle(10);
  // The flag may be on or off at this point, so the test takes the value it finds, flips it and
  // puts it back, which covers both directions either way.
  const bool busy = Account().IsLoading();
  EXPECT_EQ(ShownAt(Ui("LoadingCircle")), busy);
  Account().SetIsLoading(!busy);
  Step(1);
  EXPECT_EQ(ShownAt(Ui("LoadingCircle")), !busy);
  Account().SetIsLoading(busy);
  Step(1);
  EXPECT_EQ(ShownAt(Ui("LoadingCircle")), busy);
}

TEST_F(MainScreenTest, TheBackgroundPansBetweenItsEdgesWithoutSticking) {
  auto* background = At(Ui("Background"))->GetComponent<MainBackground>();
  auto* rect = At(Ui("Background"))->GetComponent<engine::RectTransform>();
  // The picture is centred, so half of its extra height is how far it can move up or down before
  // an edge shows. By the figure of 1240 below, this is 620.
  const float overhang = (rect->sizeDelta.y - MainBackground::FRAME_HEIGHT) / 2.0f;
  ASSERT_GT(overhang, 0.0f) << "the picture is taller than the screen";
  background->Velocity = 3000.0f;  // canvas units per second: 50 a frame, past an edge in a few frames
  int turns = 0;
  float last = background->Velocity;
  for (int frame = 0; frame < 200; ++frame) {
    Step(1);
    // The background may pass an edge by up to one frame's movement before it turns, hence the
    // extra 50.
    EXPECT_LE(std::abs(rect->anchoredPosition.y), overhang + 50.0f) << frame;
    // A turn is a change of sign in the velocity. One crossing takes about 1240 / 50, or 25
    // frames, so 200 frames give about 8 turns, and the limits of 6 and 10 leave room for the
    // start in mid-range.
    if ((background->Velocity > 0.0f) != (last > 0.0f)) ++turns;
    last = background->Velocity;
  }
  // 200 frames of 50 units cross the 2 x overhang = 1240 units about 8 times.
  EXPECT_GE(turns, 6) << "it goes back and forth";
  // If the velocity were simply negated whenever the picture is past an edge, it could flip back
  // and forth there, and the count would go far above 10.
  EXPECT_LE(turns, 10) << "it does not flip on every frame at an edge";
}

}  // namespace
}  // namespace game::testing
