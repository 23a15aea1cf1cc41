/*
 * Drives the story scene in the headless engine and checks the life of a run: start window, play,
 * pause, failure, clear and the ways out. Most tests enter a stage through Enter(), which hands
 * back the scene's StoryGameManager once it has started, then queue input or call the manager and
 * the static observers directly, and read the windows, the timer and the clock's time scale.
 * Queued input and scene changes take effect only in a following Step. The manager belongs to its
 * scene, so a test that leaves the scene has to look it up again. The settings test at the end
 * needs no engine, only a scratch folder.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>

#include "engine/animation/Animator.h"
#include "engine/base/AssetDirectory.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/data/DataLoader.h"
#include "engine/render/FollowCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/character/GameController.h"
#include "game/character/KeySettingWindow.h"
#include "game/core/GameState.h"
#include "game/core/Map.h"
#include "game/single_player/StorySettings.h"
#include "game/single_player/StoryTimerText.h"
#include "platform/localization/Localization.h"
#include "tests/game/single_player/StoryFixture.h"
#include "tests/support/ScratchFolder.h"

namespace game::testing {
namespace {

using StoryFlowTest = StoryTest;

// Returns a marker text instead of failing when the object or its Text is missing, so an EXPECT_EQ
// on the result prints what was wrong. The path is relative to the window.
std::string TextOf(const engine::GameObject& window, std::string_view path) {
  const engine::Transform* found = window.transform().Find(path);
  if (found == nullptr) return "<missing " + std::string(path) + ">";
  const auto* text = found->gameObject().GetComponent<engine::Text>();
  return text != nullptr ? text->text : "<no text>";
}

// The stage is fully built behind the window, with ninja, controls and camera already linked,
// while the time scale of 0 keeps it still.
TEST_F(StoryFlowTest, TheStartWindowFreezesTheStageUntilATouch) {
  StoryGameManager* m = Enter(2);
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->SetupError().empty()) << m->SetupError();
  EXPECT_EQ(m->mapCode, 2);
  ASSERT_TRUE(m->mapInfo);
  // Stage 2's value from the map itself; the rewards tests expect the same 120 as the player's exp
  // statistic.
  EXPECT_EQ(m->mapInfo->EXP, 120);
  ASSERT_TRUE(m->ninja);
  ASSERT_TRUE(m->controller);
  EXPECT_EQ(m->ninja->controller.Get(), m->controller.Get());
  auto* follow = m->camGO->GetComponent<engine::FollowCamera>();
  EXPECT_EQ(follow->target.Get(), &m->ninja->gameObject());
  ASSERT_TRUE(follow->Confiner().has_value()) << "the map's outline confines the camera";

  EXPECT_TRUE(m->startWindow->ActiveSelf());
  EXPECT_EQ(TextOf(*m->startWindow, "Panel/Content"), platform::Localization::Get("start1-2"));
  EXPECT_EQ(E().GetClock().timeScale, 0.0f);
  const engine::Vec2 before = m->ninja->Body()->Position();
  // The key is down during the frozen frames, so an unmoved ninja proves the freeze and not just a
  // lack of input. It is released before the tap, or the run would start with the ninja walking.
  Hold(engine::Key::Right, true);
  Step(30);
  EXPECT_EQ(m->timer, 0.0f);
  EXPECT_FALSE(m->isPlaying);
  EXPECT_EQ(m->ninja->Body()->Position().x, before.x) << "frozen";
  Hold(engine::Key::Right, false);
  m->Pause();
  EXPECT_FALSE(m->pauseWindow->ActiveSelf()) << "no pause before the run starts";

  Tap();
  EXPECT_FALSE(m->startWindow->ActiveSelf());
  EXPECT_TRUE(m->isPlaying);
  EXPECT_EQ(E().GetClock().timeScale, 1.0f);
  Step(10);
  // Tap() steps two frames: the press closes the window and the lift is the first timed frame.
  // With the ten that follow that makes 11 frames, 11 * 0.02 = 0.22 s.
  EXPECT_NEAR(m->timer, 11 * STEP, 1e-4f) << "the frame of the lift and ten more";
  EXPECT_EQ(m->timerText, StoryTimerText::General(m->timer));

  // 12.3256 + one frame of 0.02 s = 12.3456 s: the timer shows 12.34.
  m->timer = 12.3256f;
  Step(1);
  // Rounding would give 12.35, so this also pins that further decimals are cut off.
  EXPECT_EQ(m->Timer->text, "12.34");
}

// The start window takes the input while it shows: the space press that closes it stays its
// own while held, and only the next press reaches the ninja.
TEST_F(StoryFlowTest, ThePressThatClosesTheStartWindowDoesNotMakeTheNinjaJump) {
  StoryGameManager* m = Enter(1);
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->ninja);
  const float ground = m->ninja->Body()->Position().y;
  // Tracks the peak over the frames, because a jump rises and lands again and the final height
  // alone could miss it. At 0.02 s a frame, 40 frames cover 0.8 s.
  const auto highestWithin = [&](int frames) {
    float highest = m->ninja->Body()->Position().y;
    for (int frame = 0; frame < frames; ++frame) {
      Step(1);
      highest = std::max(highest, m->ninja->Body()->Position().y);
    }
    return highest;
  };
  // Stays down past the closing of the window, so the check below covers the held key as well as
  // the frame of the press.
  Hold(engine::Key::Space, true);
  Step(1);
  EXPECT_FALSE(m->startWindow->ActiveSelf());
  EXPECT_TRUE(m->isPlaying);
  EXPECT_LT(highestWithin(40), ground + 0.05f) << "the press that closed the start window jumped";
  Hold(engine::Key::Space, false);
  // The release needs frames of its own before the key goes down again, so that the second press
  // counts as a new one.
  Step(2);
  Hold(engine::Key::Space, true);
  EXPECT_GT(highestWithin(40), ground + 0.5f) << "the next press jumps";
  Hold(engine::Key::Space, false);
}

TEST_F(StoryFlowTest, FailureShowsTheFailedWindowAndStopsTheTime) {
  StoryGameManager* m = Enter(1);
  ASSERT_NE(m, nullptr);
  Tap();
  Hold(engine::Key::Left, true);  // into the spikes at x 1
  // The limit of 300 frames is 6 s of game time; a ninja that never meets the spikes fails here
  // instead of hanging the test.
  ASSERT_TRUE(StepUntil([&] { return m->Finished(); }, 300));
  Hold(engine::Key::Left, false);
  EXPECT_TRUE(m->failedWindow->ActiveSelf());
  EXPECT_FALSE(m->clearWindow->ActiveSelf());
  EXPECT_FALSE(m->isPlaying);
  EXPECT_EQ(E().GetClock().timeScale, 0.0f);
  // Compared exactly further down: with the time scale at 0 not even a fraction of a frame may be
  // added.
  const float stopped = m->timer;
  EXPECT_GT(stopped, 0.0f);
  Step(30);
  EXPECT_EQ(m->timer, stopped);
  // A later success changes nothing: the run is over.
  SuccessObserver::GameClear(std::nullopt);
  EXPECT_FALSE(m->clearWindow->ActiveSelf());
  EXPECT_EQ(UnexpectedErrors(), std::vector<std::string>{});
}

// Calls the manager's methods directly instead of pressing the buttons, so it covers the state
// changes and not the window's wiring.
TEST_F(StoryFlowTest, PauseFreezesAndContinueResumes) {
  StoryGameManager* m = Enter(1);
  ASSERT_NE(m, nullptr);
  Tap();
  Step(5);
  m->Pause();
  EXPECT_TRUE(m->pauseWindow->ActiveSelf());
  EXPECT_FALSE(m->isPlaying);
  EXPECT_EQ(E().GetClock().timeScale, 0.0f);
  const float paused = m->timer;
  Step(20);
  EXPECT_EQ(m->timer, paused);

  // The key layout editor takes the pause window's place while it shows.
  m->ShowKeySettingWindow();
  ASSERT_TRUE(m->keySettingWindow);
  EXPECT_TRUE(m->keySettingWindow->IsShown());
  EXPECT_FALSE(m->pauseWindow->ActiveSelf());
  m->keySettingWindow->Hide();
  // The pause window is expected back only after a frame has run, not within Hide() itself.
  Step(1);
  EXPECT_TRUE(m->pauseWindow->ActiveSelf());

  m->Continue();
  EXPECT_FALSE(m->pauseWindow->ActiveSelf());
  EXPECT_TRUE(m->isPlaying);
  EXPECT_EQ(E().GetClock().timeScale, 1.0f);
  Step(5);
  // Only the five frames since Continue() count, 0.1 s; the 20 paused ones add nothing.
  EXPECT_NEAR(m->timer, paused + 5 * STEP, 1e-4f);

  // After the end, neither pause nor continue restarts the clock.
  FailedObserver::GameFailed(nullptr);
  // The run ended by failure while playing, so both calls must be ignored: Continue() in
  // particular must not set the time scale back to 1.
  m->Pause();
  m->Continue();
  EXPECT_FALSE(m->isPlaying);
  EXPECT_EQ(E().GetClock().timeScale, 0.0f);
}

TEST_F(StoryFlowTest, ObserversAreClearedOnCreationAndOnDestruction) {
  // Serves twice: its address is the listeners' owner key and its value counts their calls. They
  // are added before the scene loads, so the manager's creation has to remove them.
  int stale = 0;
  SuccessObserver::OnSuccess().Add(&stale, [&](const Achiever&) { ++stale; });
  FailedObserver::OnFailed().Add(&stale, [&](Ninja*) { ++stale; });
  StoryGameManager* m = Enter(1);
  ASSERT_NE(m, nullptr);
  // Exactly one listener is left on each observer, the manager's own.
  EXPECT_EQ(SuccessObserver::OnSuccess().Size(), 1u);
  EXPECT_EQ(FailedObserver::OnFailed().Size(), 1u);
  EXPECT_TRUE(SuccessObserver::OnSuccess().Contains(m));
  SuccessObserver::GameClear(std::nullopt);
  EXPECT_EQ(stale, 0);
  EXPECT_TRUE(m->clearWindow->ActiveSelf());
  EXPECT_EQ(E().GetClock().timeScale, 0.0f);

  // The clear above left the time scale at 0. Leaving the scene must bring it back to 1, or the
  // next scene would stand still.
  ASSERT_TRUE(E().LoadScene(SceneNames::MAIN));
  Step(1);
  EXPECT_EQ(Manager(), nullptr);
  EXPECT_TRUE(SuccessObserver::OnSuccess().Empty());
  EXPECT_TRUE(FailedObserver::OnFailed().Empty());
  EXPECT_EQ(E().GetClock().timeScale, 1.0f);
  EXPECT_EQ(platform::EventBus::ListenerCount(GameEvent::MULTI_BLIND), 0u);
}

TEST_F(StoryFlowTest, AnInterstitialEveryThirdStageLeft) {
  struct Exit {
    std::function<void(StoryGameManager&)> leave;
    // A running total, as SetUp resets the counts: the third and the sixth exit add one each,
    // whichever way the stage is left.
    int interstitials;  // after this exit
  };
  const Exit exits[] = {
      {[](StoryGameManager& m) { m.RestartGame(); }, 0}, {[](StoryGameManager& m) { m.NextStage(); }, 0},
      {[](StoryGameManager& m) { m.RestartGame(); }, 1}, {[](StoryGameManager& m) { m.RestartGame(); }, 1},
      {[](StoryGameManager& m) { m.RestartGame(); }, 1}, {[](StoryGameManager& m) { m.GoHome(); }, 2},
  };
  StoryGameManager* m = Enter(1);
  for (const Exit& exit : exits) {
    ASSERT_NE(m, nullptr);
    const int hiddenBefore = RecordingAdManager::Seen().hiddenBanners;
    exit.leave(*m);
    EXPECT_GT(RecordingAdManager::Seen().hiddenBanners, hiddenBefore) << "leaving hides the banner";
    // One frame to build the next scene and one for its Start, as in EnterScene.
    Step(2);
    EXPECT_EQ(RecordingAdManager::Seen().interstitials, exit.interstitials);
    // The old manager went with its scene. After GoHome() there is none to find, which is why that
    // exit has to be the last in the table.
    m = Manager();
  }
  EXPECT_EQ(GameState::Of(E()).storyPlays, 0);
  // NextStage() moved the selection from 1 to 2 and the restarts after it kept it there.
  EXPECT_EQ(StorySelection::SelectedStage(), 2) << "the next stage stays selected";
}

class StoryWithoutAdsTest : public StoryTest {
 protected:
  // Leaves the advertising factory empty, so the bootstrap has no manager and each exit runs with
  // a null Ad.
  bool WithAd() const override { return false; }
};

TEST_F(StoryWithoutAdsTest, WithoutAnAdManagerNothingIsShown) {
  ASSERT_EQ(Managers::Instance()->Ad, nullptr);
  StoryGameManager* m = Enter(1);
  // Three exits are just enough for an interstitial to fall due, as the test above shows.
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(m, nullptr);
    m->RestartGame();
    Step(2);
    m = Manager();
  }
  EXPECT_EQ(GameState::Of(E()).storyPlays, 0) << "counted all the same";
  EXPECT_EQ(RecordingAdManager::Seen().interstitials, 0);
}

TEST_F(StoryFlowTest, TheLightTrapDarkensAndAFailureLiftsIt) {
  StoryGameManager* m = Enter(1);
  ASSERT_NE(m, nullptr);
  Tap();
  auto* image = m->blindPanel->GetComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  ASSERT_TRUE(image->sprite);
  EXPECT_EQ(m->blindPanel->CurrentStateName(), "Default");
  // Sent over the event bus, the same way the manager hears of the trap in play; no trap object is
  // needed.
  platform::EventBus::Broadcast(GameEvent::MULTI_BLIND);
  Step(2);
  EXPECT_EQ(m->blindPanel->CurrentStateName(), "Blind");
  EXPECT_NE(image->sprite->name, "Clear");
  // A failure also stops the clock, so the panel's return to Default within one frame must not
  // depend on game time passing.
  FailedObserver::GameFailed(nullptr);
  Step(1);
  EXPECT_EQ(m->blindPanel->CurrentStateName(), "Default");
  EXPECT_EQ(image->sprite->name, "Clear");
}

TEST_F(StoryFlowTest, AMissingStageIsReportedAndOffersOnlyTheWayOut) {
  // Only the test maps, of which none is stage 1-5, and the game's user interface.
  const std::filesystem::path uiOnly = dir / "ui-only";
  std::filesystem::create_directories(uiOnly);
  // The windows still have to load for the scene to report the problem, so the UI folder stays
  // reachable while the game's own stages do not.
  std::filesystem::create_directory_symlink(engine::AssetDirectory() / "UI", uiOnly / "UI");
  engine::DataLoader& loader = engine::DataLoader::Of(E());
  // Copies the current options and replaces only the extra directories, which keeps the test maps
  // and the root component. This must happen before Enter(), which loads the stage.
  engine::DataOptions options = loader.Options();
  options.extraDirectories = {uiOnly};
  loader.SetOptions(std::move(options));
  StoryGameManager* m = Enter(5);
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(m->SetupError().empty());
  EXPECT_FALSE(m->startWindow->ActiveSelf());
  EXPECT_TRUE(m->failedWindow->ActiveSelf()) << "its buttons lead out";
  Tap();
  EXPECT_FALSE(m->isPlaying);
  EXPECT_EQ(E().GetClock().timeScale, 0.0f);
  // Compares the whole list in order: first the loader's line about the template, then the story's
  // own about the stage.
  EXPECT_EQ(UnexpectedErrors(),
            (std::vector<std::string>{"Unknown template 'Story/Map1-5'", "Story: stage 1-5 could not be loaded"}));
}

// Each promotion banner is a template of its own: it builds over the canvas with a button
// showing its text.
TEST_F(StoryFlowTest, EveryBannerBuildsWithItsButtonAndText) {
  StoryGameManager* m = Enter(1);
  ASSERT_NE(m, nullptr);
  engine::GameObject* canvas = E().Find("StoryCanvas");
  ASSERT_NE(canvas, nullptr);
  // In the order of the manager's Banners, since both are walked with the same index.
  const std::array<const char*, 3> keys{"banner_racing", "banner_survival", "banner_news"};
  ASSERT_EQ(m->Banners.size(), keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(m->Banners[i]);
    engine::GameObject* banner = E().Instantiate(m->Banners[i], {}, 0.0f, &canvas->transform());
    ASSERT_NE(banner, nullptr);
    EXPECT_NE(banner->transform().Find("Button")->gameObject().GetComponent<engine::Button>(), nullptr);
    Step(1);
    EXPECT_EQ(TextOf(*banner, "Button/Text"), Localized(keys[i]));
  }
  EXPECT_EQ(UnexpectedErrors(), std::vector<std::string>{});
}

// Stage 3 is the one whose first clear pays gold, so the hidden gold effect shows that no reward
// is given without a backend. Unknown best times read 0.00.
TEST_F(StoryFlowTest, NoBackendMeansNoRecordButTheClearWindow) {
  StoryGameManager* m = Enter(3);
  ASSERT_NE(m, nullptr);
  WalkToFinish(*m);
  EXPECT_TRUE(m->clearWindow->ActiveSelf());
  EXPECT_EQ(m->Current->text, StoryTimerText::TwoDecimals(m->timer));
  EXPECT_EQ(m->MyBest->text, "0.00");
  EXPECT_EQ(m->WorldBest->text, "0.00");
  EXPECT_FALSE(m->GoldEffect->ActiveSelf());
}

TEST(StorySettingsTest, TeleportNamesComeFromTheSettingsFile) {
  const test_support::ScratchFolder folder("story-settings");
  const auto file = folder.Path("settings.json");
  folder.Write("settings.json",
               R"({"teleportNames": ["tester"], "bannerUrls": ["https://a.example", "https://b.example"]})");
  const StorySettings custom = StorySettings::Load(file);
  EXPECT_TRUE(custom.MayTeleport("tester"));
  // One of the default names, as the second half shows: a valid list in the file replaces the
  // defaults and does not add to them.
  EXPECT_FALSE(custom.MayTeleport("tamrix"));
  EXPECT_FALSE(custom.MayTeleport(""));
  EXPECT_EQ(custom.bannerUrls.size(), 2u);

  // A string where a list belongs, and no bannerUrls at all.
  folder.Write("settings.json", R"({"teleportNames": "tamrix"})");
  std::vector<std::string> logged;
  {
    // Lives only for this block, so only the errors of the second load are collected.
    engine::ScopedLogSink sink([&](const engine::LogRecord& record) {
      if (record.level == engine::LogLevel::Error) logged.push_back(record.text);
    });
    const StorySettings broken = StorySettings::Load(file);
    EXPECT_TRUE(broken.MayTeleport("tamrix")) << "a wrong value keeps the default names";
    EXPECT_TRUE(broken.MayTeleport("volunka"));
    // Names are compared with their case.
    EXPECT_FALSE(broken.MayTeleport("Tamrix"));
  }
  // The teleportNames of the wrong type and the absent bannerUrls each give one line, 1 + 1 = 2.
  EXPECT_EQ(logged.size(), 2u) << "one line per unusable key";

  EXPECT_TRUE(StorySettings::Values().MayTeleport("tamrix")) << "the shipped settings";
}

}  // namespace
}  // namespace game::testing
