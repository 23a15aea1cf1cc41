/*
 * Plays stages against a real backend server and checks what a clear brings the player: currency,
 * stage progress, the skin, records and messages, and also who may teleport by touch. Tests sign
 * up first; those about clears mostly set the cleared count with SetStage() to make the coming
 * clear a first or a repeated one, then walk to the finish. Answers arrive while frames are
 * stepped, so an expected result is awaited with StepUntil(), and Settle() comes before a check
 * that nothing more happened.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Text.h"
#include "game/backend/BackendMessages.h"
#include "game/core/Constants.h"
#include "game/core/UnscaledTimeParticle.h"
#include "game/single_player/StoryMessages.h"
#include "game/single_player/StoryTimerText.h"
#include "tests/game/single_player/StoryFixture.h"

namespace game::testing {
namespace {

namespace msg = story_messages;
using StoryRewardsTest = StoryBackendTest;

// Asks the client's list of characters, not the server's store. Skins[1] is the skin that clearing
// stage 8 grants.
bool OwnsSkin(BackendManager& account) {
  const auto owned = account.Characters();
  return std::find(owned.begin(), owned.end(), Constants::Skins[1]) != owned.end();
}

TEST_F(StoryRewardsTest, FirstClearsPayByStage) {
  struct Case {
    int mapCode;
    // Differences, not totals: the cases share one account, so the silver of stage 1 is still
    // there when stage 3 runs.
    std::int64_t gold, silver;  // added by the clear
    std::vector<std::string_view> toasts;
    const char* effect;
  };
  // Each clear pays one currency only. Stages 3 and 8 also unlock something, which shows as a
  // second toast.
  const Case cases[] = {
      {1, 0, StoryGameManager::FIRST_CLEAR_SILVER, {msg::SILVER_RECEIVED}, "SilverEffect"},
      {3, StoryGameManager::FIRST_CLEAR_GOLD, 0, {msg::GOLD_RECEIVED, msg::MULTIPLAYER_UNLOCKED}, "GoldEffect"},
      {8, 0, StoryGameManager::FIRST_CLEAR_SILVER, {msg::SILVER_RECEIVED, msg::SEASON_TWO_OPENED}, "SkinEffect"},
  };
  SignUp("firsts");
  int stage = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mapCode);
    // Each is a first clear: the cleared count stays below the stage.
    Account().SetStage(c.mapCode - 1);
    stage = c.mapCode - 1;
    const std::int64_t gold = Balance("GD"), silver = Balance("SV");
    platform::Toast::ClearHistory();
    StoryGameManager* m = Enter(c.mapCode);
    ASSERT_NE(m, nullptr);
    WalkToFinish(*m);
    ASSERT_TRUE(m->clearWindow->ActiveSelf());
    EXPECT_EQ(E().GetClock().timeScale, 0.0f);
    for (std::string_view toast : c.toasts) {
      EXPECT_TRUE(StepUntil([&] { return Toasted(Localized(toast)); })) << toast;
    }
    // For stage 3 the count was set to 2, and the clear must raise it to 3.
    ASSERT_TRUE(StepUntil([&] { return Account().Stage() == stage + 1; }));
    // The balances are read after the wait, so a payment made twice would show up as well.
    Settle();
    EXPECT_EQ(Balance("GD") - gold, c.gold);
    EXPECT_EQ(Balance("SV") - silver, c.silver);
    engine::GameObject* effect = &m->transform().Find(c.effect)->gameObject();
    EXPECT_TRUE(effect->ActiveSelf()) << c.effect;
    // The time scale is 0 behind the clear window, so the effect has to play on unscaled time.
    EXPECT_TRUE(effect->transform().Find("Particle")->gameObject().GetComponent<UnscaledTimeParticle>()->isPlay);
    EXPECT_EQ(Account().Stage(), stage + 1);
    // Read from the server's store, where the count is kept as text, to show that it was saved and
    // not just changed in the client.
    EXPECT_EQ(server->GetStore().UserData(Account().Id(), std::vector<std::string>{"Stage"}).at("Stage"),
              std::to_string(stage + 1));
  }
  // Stage 8 opened season 2, selected its first stage and granted the skin.
  EXPECT_EQ(StorySelection::Season(), 2);
  // Stage codes run on across the seasons: 8 ends season 1 and 9 begins season 2.
  EXPECT_EQ(StorySelection::SelectedStage(), 9);
  EXPECT_TRUE(OwnsSkin(Account()));
  EXPECT_TRUE(Managers::Instance()->Setting->IsSkinRewarded);
  EXPECT_FALSE(Manager()->SilverEffect->ActiveSelf()) << "the skin effect replaces the silver one";
  EXPECT_FALSE(Toasted(Localized(msg::SKIN_RECEIVED))) << "the first clear's skin comes without that message";
}

TEST_F(StoryRewardsTest, ARepeatedClearOfStageEightGrantsAMissingSkinOnly) {
  SignUp("repeat");
  // Makes stage 8 count as cleared without granting its skin, the one state in which a repeated
  // clear still has something to give.
  Account().SetStage(8);
  ASSERT_FALSE(OwnsSkin(Account()));
  const std::int64_t silver = Balance("SV");
  StoryGameManager* m = Enter(8);
  ASSERT_NE(m, nullptr);
  WalkToFinish(*m);
  ASSERT_TRUE(StepUntil([&] { return Toasted(Localized(msg::SKIN_RECEIVED)); }));
  EXPECT_TRUE(OwnsSkin(Account()));
  Settle();
  EXPECT_EQ(Balance("SV"), silver) << "no reward for a repeated clear";
  EXPECT_EQ(Account().Stage(), 8);
  EXPECT_FALSE(m->SilverEffect->ActiveSelf());

  // Owned now: the next repeated clear grants nothing.
  platform::Toast::ClearHistory();
  m = Enter(8);
  ASSERT_NE(m, nullptr);
  WalkToFinish(*m);
  Settle();
  EXPECT_FALSE(Toasted(Localized(msg::SKIN_RECEIVED)));
}

TEST_F(StoryRewardsTest, ATimeIsReportedOnlyWhenItBeatsTheKnownBest) {
  SignUp("timer");
  Account().SetStage(5);  // repeated clears: no rewards in the way
  StoryGameManager* m = Enter(2);
  ASSERT_NE(m, nullptr);
  WalkToFinish(*m);
  // Kept by value, because the next Enter() replaces the scene and its manager.
  const float first = m->timer;
  EXPECT_EQ(m->MyBest->text, "0.00") << "no best known before the first record";
  // The server is new for this test and holds no other times, so the first one reported is also
  // the world record.
  ASSERT_TRUE(StepUntil([&] { return Toasted(Localized(backend_messages::WORLD_RECORD)); }))
      << "no best known: reported";
  // The toast does not mean that the client knows its new best yet; the later runs compare against
  // it, so it is awaited too.
  ASSERT_TRUE(StepUntil([&] { return Account().MyBest() != 0.0f; }));
  EXPECT_NEAR(Account().MyBest(), first, 0.001f);
  const auto statistics = server->GetStore().Statistics(Account().Id(), std::vector<std::string>{"exp"});
  ASSERT_EQ(statistics.size(), 1u);
  EXPECT_EQ(statistics[0].value, 120) << "the map's EXP";

  // Slower: waits a second before walking; nothing is reported.
  platform::Toast::ClearHistory();
  m = Enter(2);
  ASSERT_NE(m, nullptr);
  // WalkToFinish() does not fit here: the wait must fall between the tap that starts the timer and
  // the walk. 50 frames add 1 s.
  Tap();
  Step(50);
  Hold(engine::Key::Right, true);
  ASSERT_TRUE(StepUntil([&] { return m->Finished(); }, 600));
  Hold(engine::Key::Right, false);
  EXPECT_GT(m->timer, first);
  EXPECT_EQ(m->MyBest->text, StoryTimerText::TwoDecimals(Account().MyBest()));
  EXPECT_EQ(m->Current->text, StoryTimerText::TwoDecimals(m->timer));
  // Waits twice the usual frames, so that a report sent by mistake has time to be answered.
  Settle(80);
  EXPECT_FALSE(Toasted(Localized(backend_messages::WORLD_RECORD)));
  EXPECT_FALSE(Toasted(Localized(backend_messages::PERSONAL_RECORD)));
  EXPECT_NEAR(Account().MyBest(), first, 0.001f);

  // Faster: starts next to the finish; reported.
  m = Enter(2);
  ASSERT_NE(m, nullptr);
  // Moved while the start window still holds the clock. The finish is at x 12, so 2.5 units remain
  // instead of the 9 from the usual start at x 3.
  m->ninja->Body()->SetPosition({9.5f, 1.6f});
  WalkToFinish(*m);
  EXPECT_LT(m->timer, first);
  // The history was cleared before the slower run, which added no such toast, so this one can only
  // come from the faster run.
  ASSERT_TRUE(StepUntil([&] { return Toasted(Localized(backend_messages::WORLD_RECORD)); }));
}

// Touches the world 1.5 units right of and 1 unit above the camera's centre for one frame
// (the finger stays down) and returns that world point.
engine::Vec3 TouchWorld(engine::Engine& engine) {
  const engine::Camera* camera = engine::Camera::Main();
  // Measured from where the camera stands now. It follows the ninja, so the point holds for a
  // touch handled in the next frame, and the caller has to step right after.
  const engine::Vec3 wanted = camera->transform().Position() + engine::Vec3{1.5f, 1.0f, 0.0f};
  const engine::Vec3 screen = camera->WorldToScreenPoint(wanted);
  engine.Input().QueuePointer(0, engine::TouchPhase::Began, {screen.x, screen.y});
  return wanted;
}

TEST_F(StoryRewardsTest, AConfiguredNameTeleportsByTouchButNotThroughAButton) {
  // The backend keeps this name for chosen accounts, so it is reserved for this one before the
  // sign-up.
  SignUp("tamrix", true);
  ASSERT_EQ(Account().UserName(), "tamrix");
  StoryGameManager* m = Enter(1);
  ASSERT_NE(m, nullptr);
  Tap();  // the start window's touch: its own, it teleports nothing
  Tap();  // the game's: the ninja goes to the middle of the screen
  const engine::Vec3 wanted = TouchWorld(E());
  Step(1);
  EXPECT_NEAR(m->ninja->Body()->Position().x, wanted.x, 0.1f);
  EXPECT_NEAR(m->ninja->Body()->Position().y, wanted.y, 0.2f);
  Step(5);
  EXPECT_NEAR(m->ninja->Body()->Position().y, wanted.y, 0.2f) << "held there while the finger stays";
  E().Input().QueuePointer(0, engine::TouchPhase::Ended, {});
  Step(1);

  // A touch on the pause button is the button's.
  const engine::Vec2 before = m->ninja->Body()->Position();
  const engine::Vec2 button = {static_cast<float>(engine::Screen::Width()) - 25.0f,
                               static_cast<float>(engine::Screen::Height()) - 25.0f};
  E().Input().QueuePointer(0, engine::TouchPhase::Began, button);
  Step(1);
  // The ninja is in the air and falls once the finger is lifted; the margin allows for that frame
  // of falling.
  EXPECT_LT((m->ninja->Body()->Position() - before).Length(), 0.3f);
  // The lift at the same point completes the click, so the pause window is checked only after it.
  E().Input().QueuePointer(0, engine::TouchPhase::Ended, button);
  Step(1);
  EXPECT_TRUE(m->pauseWindow->ActiveSelf()) << "the touch went to the pause button";
}

TEST_F(StoryRewardsTest, OtherNamesDoNotTeleport) {
  SignUp("walker");
  StoryGameManager* m = Enter(1);
  ASSERT_NE(m, nullptr);
  Tap();
  // A ninja still settling would move by itself and blur the comparison below.
  Step(20);  // resting on the floor
  const engine::Vec2 start = m->ninja->Body()->Position();
  // The same touch that moves the ninja in the test above, with the finger left down for all three
  // frames.
  TouchWorld(E());
  Step(3);
  EXPECT_NEAR(m->ninja->Body()->Position().x, start.x, 0.05f);
  EXPECT_NEAR(m->ninja->Body()->Position().y, start.y, 0.05f);
}

class StoryBetaTest : public StoryBackendTest {
 protected:
  // A version of 99.0 makes the account count as a beta client, which the test confirms first.
  std::string ClientVersion() const override { return "99.0"; }
};

// For a new account this would be a first clear of stage 1, worth silver and a count of 1. The
// clear window still shows, but balance and count stay as they were.
TEST_F(StoryBetaTest, ABetaClientRecordsNothing) {
  SignUp("beta");
  ASSERT_TRUE(Account().IsBetaVersion());
  const std::int64_t silver = Balance("SV");
  StoryGameManager* m = Enter(1);
  ASSERT_NE(m, nullptr);
  WalkToFinish(*m);
  EXPECT_TRUE(m->clearWindow->ActiveSelf());
  Settle(80);
  EXPECT_EQ(Balance("SV"), silver);
  EXPECT_EQ(Account().Stage(), 0);
  EXPECT_FALSE(Toasted(Localized(backend_messages::WORLD_RECORD)));
}

}  // namespace
}  // namespace game::testing
