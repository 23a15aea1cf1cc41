#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/render/FollowCamera.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/character/ControlNames.h"
#include "game/character/GameController.h"
#include "game/character/KeySettingWindow.h"
#include "tests/game/single_player/TutorialFixture.h"

namespace game::testing {
namespace {

using TutorialFlowTest = TutorialTest;

// What each step shows: the active section (none: -1) and the control the pointer is above.
struct StepRow {
  int step;
  int level;
  std::optional<std::string_view> pointer;
};
constexpr StepRow STEPS[] = {
    {0, 0, ControlNames::WEAPON}, {1, 1, ControlNames::SLIDE}, {2, -1, std::nullopt},
    {3, 2, ControlNames::JUMP},   {4, 3, std::nullopt},        {5, 4, std::nullopt},
    {6, 5, std::nullopt},         {7, 6, std::nullopt},        {8, -1, std::nullopt},
};

void ExpectStep(TutorialManager& m, const StepRow& row) {
  SCOPED_TRACE("step " + std::to_string(row.step));
  EXPECT_EQ(m.stage, row.step);
  ASSERT_EQ(m.Levels.size(), TutorialManager::LEVEL_COUNT);
  for (int i = 0; i < static_cast<int>(m.Levels.size()); ++i) {
    EXPECT_EQ(m.Levels[static_cast<std::size_t>(i)]->ActiveSelf(), i == row.level) << "section " << i;
  }
  EXPECT_EQ(m.Indicator->ActiveSelf(), row.pointer.has_value());
  if (row.pointer) {
    EXPECT_EQ(m.Indicator->transform().Parent()->gameObject().Name(), *row.pointer);
    EXPECT_EQ(m.Indicator->transform().LocalPosition().x, 0.0f);
    EXPECT_EQ(m.Indicator->transform().LocalPosition().y, 180.0f);
  }
  EXPECT_EQ(m.Message->text, TutorialTest::Instruction(row.step));
  EXPECT_EQ(m.keySettingWindow->IsShown(), row.step == TutorialManager::EDITOR_STEP);
  EXPECT_EQ(m.ClearWindow->ActiveSelf(), row.step == TutorialManager::LAST_STEP);
  if (row.step < TutorialManager::LAST_STEP) {
    EXPECT_NEAR(TutorialTest::NinjaAt(m).x, TutorialTest::StartOf(row.step).x, 0.3f) << "the ninja at the step's start";
  }
}

// The whole tutorial, played: each section's goal advances, the editor step waits for its
// close button, the last step opens the clear window and leaves the ninja where it is.
TEST_F(TutorialFlowTest, EverySuccessAdvancesAndTheEditorStepWaitsForItsButton) {
  TutorialManager* m = EnterTutorial();
  ASSERT_NE(m, nullptr);
  Ninja* ninja = m->ninja->GetComponent<Ninja>();
  ASSERT_NE(ninja, nullptr);
  EXPECT_EQ(ninja->controller.Get(), m->controller.Get());
  EXPECT_NE(m->controller.Get(), nullptr);
  auto* follow = m->camGO->GetComponent<engine::FollowCamera>();
  EXPECT_EQ(follow->target.Get(), &ninja->gameObject());
  EXPECT_EQ(follow->orthographicSize, 6.0f);
  ASSERT_TRUE(follow->Confiner().has_value()) << "the map's outline confines the camera";
  EXPECT_EQ(follow->Confiner()->max.x, 80.0f);
  EXPECT_GT(RecordingAdManager::Seen().hiddenBanners, 0);

  for (const StepRow& row : STEPS) {
    ExpectStep(*m, row);
    if (row.step == TutorialManager::LAST_STEP) break;
    if (row.step == TutorialManager::EDITOR_STEP) {
      SuccessObserver::GameClear(std::nullopt);  // a success elsewhere does not end the editor step
      EXPECT_EQ(m->stage, TutorialManager::EDITOR_STEP);
      Step(60);  // the speed brought from the last goal dies away
      const float settled = NinjaAt(*m).x;
      Hold(engine::Key::Right, true);
      Step(30);
      Hold(engine::Key::Right, false);
      EXPECT_NEAR(NinjaAt(*m).x, settled, 0.01f) << "the controls give no input under the editor";
      Click(Child(m->keySettingWindow->gameObject(), "Panel/CloseButton"));
      continue;
    }
    ASSERT_TRUE(WalkUntil(engine::Key::Right, [&] { return m->stage != row.step; }))
        << "the ninja did not reach the goal of step " << row.step;
  }
  EXPECT_GT(NinjaAt(*m).x, 75.0f) << "the clear window leaves the ninja at the last goal";
  SuccessObserver::GameClear(std::nullopt);
  EXPECT_EQ(m->stage, TutorialManager::LAST_STEP) << "nothing after the last step";
  m->Clear2Stage();
  EXPECT_EQ(m->stage, TutorialManager::LAST_STEP) << "the editor button only ends the editor step";
  EXPECT_EQ(UnexpectedErrors(), std::vector<std::string>{});
}

// Advances `m` to `step` the way the player does: successes, and the editor's button at step 2.
void AdvanceTo(TutorialManager& m, int step) {
  while (m.stage < step) {
    if (m.stage == TutorialManager::EDITOR_STEP) {
      m.Clear2Stage();
    } else {
      SuccessObserver::GameClear(std::nullopt);
    }
  }
}

// Spikes of the section, or a stage object reporting for nobody, put the ninja back at the
// step's start and move nothing else: the step, the weapons and the velocity stay.
TEST_F(TutorialFlowTest, AFailureReturnsToTheStepStartAndKeepsTheStep) {
  for (int step : {0, 3, 7}) {
    SCOPED_TRACE("step " + std::to_string(step));
    TutorialManager* m = EnterTutorial();
    ASSERT_NE(m, nullptr);
    AdvanceTo(*m, step);
    Step(2);
    Ninja* ninja = m->ninja->GetComponent<Ninja>();
    ninja->CurrentWeapon = 1;
    std::optional<engine::Vec2> velocityAtFailure;
    int failures = 0;
    FailedObserver::OnFailed().Add(this, [&](Ninja*) {
      ++failures;
      velocityAtFailure = ninja->Body()->Velocity();
      EXPECT_NEAR(ninja->Body()->Position().x, StartOf(step).x, 0.01f) << "the manager, added first, moved it";
    });
    ASSERT_TRUE(WalkUntil(
        engine::Key::Left, [&] { return failures > 0; }, 300))
        << "the spikes did not kill";
    EXPECT_EQ(m->stage, step);
    EXPECT_NEAR(NinjaAt(*m).x, StartOf(step).x, 0.3f);
    ASSERT_TRUE(velocityAtFailure.has_value());
    EXPECT_LT(velocityAtFailure->x, -0.5f) << "the velocity stays";
    EXPECT_EQ(ninja->CurrentWeapon, 1) << "the weapons stay";

    ninja->Body()->SetPosition(StartOf(step) + engine::Vec2{4.0f, 0.0f});
    FailedObserver::GameFailed(nullptr);
    EXPECT_EQ(m->stage, step);
    EXPECT_NEAR(ninja->Body()->Position().x, StartOf(step).x, 0.01f);
    FailedObserver::OnFailed().Remove(this);
  }
}

// A map without the tutorial's parts, or none at all, is reported; the scene still comes up,
// steps go on without crashing, and home still marks the tutorial done.
TEST_F(TutorialFlowTest, AMapWithoutItsPartsIsReportedAndHomeStillWorks) {
  struct Case {
    const char* map;
    const char* error;
  };
  for (const Case& c :
       {Case{"Flat", "Tutorial: map 'Flat' has no Levels"}, Case{"Nope", "Tutorial: map 'Nope' could not be loaded"}}) {
    SCOPED_TRACE(c.map);
    errors.clear();
    Managers::Instance()->Setting->SetIsTutorial(false);
    InstallTutorial(E(), c.map);
    TutorialManager* m = EnterTutorial();
    ASSERT_NE(m, nullptr);
    EXPECT_NE(std::find(errors.begin(), errors.end(), c.error), errors.end()) << c.error;
    EXPECT_TRUE(m->Levels.empty());
    AdvanceTo(*m, TutorialManager::LAST_STEP);
    EXPECT_TRUE(m->ClearWindow->ActiveSelf());
    m->GoHome();
    Step(1);
    EXPECT_EQ(Tutorial(), nullptr);
    EXPECT_TRUE(Managers::Instance()->Setting->IsTutorial());
  }
}

TEST_F(TutorialFlowTest, PauseFreezesAndContinueResumes) {
  TutorialManager* m = EnterTutorial();
  ASSERT_NE(m, nullptr);
  Click(Child(*E().Find("TutorialCanvas"), "PauseButton"));
  EXPECT_EQ(E().GetClock().timeScale, 0.0f);
  EXPECT_TRUE(m->PauseWindow->ActiveSelf());
  const engine::Vec2 paused = NinjaAt(*m);
  Hold(engine::Key::Right, true);
  Step(20);
  EXPECT_EQ(NinjaAt(*m).x, paused.x);

  Click(Child(*m->PauseWindow, "Panel/Continue"));
  EXPECT_EQ(E().GetClock().timeScale, 1.0f);
  EXPECT_FALSE(m->PauseWindow->ActiveSelf());
  Step(20);
  EXPECT_NEAR(NinjaAt(*m).x, paused.x, 0.01f) << "the key pressed on the pause window stays its own";
  Hold(engine::Key::Right, false);
  Step(1);
  Hold(engine::Key::Right, true);
  Step(20);
  Hold(engine::Key::Right, false);
  EXPECT_GT(NinjaAt(*m).x, paused.x + 0.1f) << "a new press moves the ninja";
}

// Home marks the tutorial done from the pause window part-way and from the clear window;
// either way time runs again, the main scene comes and the manager's listeners are gone.
TEST_F(TutorialFlowTest, HomeMarksTheTutorialDoneFinishedOrNot) {
  SettingManager& settings = *Managers::Instance()->Setting;
  for (int step : {1, TutorialManager::LAST_STEP}) {
    SCOPED_TRACE("home at step " + std::to_string(step));
    settings.SetIsTutorial(false);
    TutorialManager* m = EnterTutorial();
    ASSERT_NE(m, nullptr);
    AdvanceTo(*m, step);
    engine::GameObject* window = m->ClearWindow.Get();
    if (step != TutorialManager::LAST_STEP) {
      m->Pause();
      window = m->PauseWindow.Get();
    }
    Click(Child(*window, "Panel/Home"));
    Step(1);
    EXPECT_EQ(Tutorial(), nullptr) << "the main scene replaced the tutorial";
    EXPECT_TRUE(settings.IsTutorial());
    EXPECT_EQ(E().Settings().GetInt(SettingManager::TUTORIAL, 0), 1);
    EXPECT_EQ(E().GetClock().timeScale, 1.0f);
    EXPECT_FALSE(SuccessObserver::OnSuccess().Contains(m));
    EXPECT_FALSE(FailedObserver::OnFailed().Contains(m));
  }
}

TEST_F(TutorialFlowTest, RestartBeginsAgainAtStepZeroWithoutMarkingItDone) {
  TutorialManager* m = EnterTutorial();
  ASSERT_NE(m, nullptr);
  AdvanceTo(*m, 5);
  m->Pause();
  Click(Child(*m->PauseWindow, "Panel/Restart"));
  Step(1);
  TutorialManager* again = Tutorial();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(E().GetClock().timeScale, 1.0f);
  ExpectStep(*again, STEPS[0]);
  EXPECT_FALSE(Managers::Instance()->Setting->IsTutorial());
  EXPECT_EQ(SuccessObserver::OnSuccess().Size(), 1u) << "only the new manager listens";
}

}  // namespace
}  // namespace game::testing
