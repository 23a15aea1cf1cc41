/*
 * Drives the training scene from entering a stage to leaving it, with the pause window, the three
 * exits and a stage that fails to load in between. Each test selects a stage, lets the scene
 * start, acts through button clicks, held keys or direct calls on the manager, and reads the
 * outcome from the manager, the clock and the observers. Goals and failures travel through
 * listener lists shared by the scenes, so a manager that stays registered after its scene is gone
 * would disturb the next one. Frame counts stand for simulated frames of 0.02 s.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody2D.h"
#include "engine/render/FollowCamera.h"
#include "engine/ui/Text.h"
#include "game/character/GameController.h"
#include "game/core/Map.h"
#include "game/single_player/TrainingTexts.h"
#include "tests/game/single_player/TrainingFixture.h"

namespace game::testing {
namespace {

namespace texts = training_texts;
using TrainingFlowTest = TrainingTest;

TEST_F(TrainingFlowTest, PlaysTheStoryMapAtOnceAndTheGoalDoesNothing) {
  // The recorder's count is shared, so the check below is on the difference from here, not on an
  // absolute number.
  const int hiddenBanners = RecordingAdManager::Seen().hiddenBanners;
  TrainingManager* m = EnterTraining(1);
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->SetupError().empty()) << m->SetupError();
  EXPECT_EQ(RecordingAdManager::Seen().hiddenBanners, hiddenBanners + 1) << "the advertising banner is hidden";
  ASSERT_TRUE(m->mapInfo);
  EXPECT_EQ(m->mapInfo->EXP, 100) << "the story map Story/Map1-1";
  ASSERT_TRUE(m->ninja);
  ASSERT_TRUE(m->controller);
  EXPECT_EQ(m->ninja->controller.Get(), m->controller.Get());
  auto* follow = m->camGO->GetComponent<engine::FollowCamera>();
  EXPECT_EQ(follow->target.Get(), &m->ninja->gameObject());
  EXPECT_TRUE(follow->Confiner().has_value()) << "the map's outline confines the camera";

  // No start window: the ninja is steerable in the first frames.
  EXPECT_TRUE(m->isPlaying);
  EXPECT_EQ(E().GetClock().timeScale, 1.0f);
  EXPECT_FALSE(m->pauseWindow->ActiveSelf());
  EXPECT_FALSE(m->MessageHolder->ActiveSelf());
  EXPECT_EQ(m->InvicibleText->text, Localized(texts::INVINCIBLE_ON));
  EXPECT_EQ(m->TeleportText->text, Localized(texts::TELEPORT_ON));
  EXPECT_EQ(m->KunaiText->text, Localized(texts::KUNAI_ON));
  // The ninja's place in the map (3, 1.6), where it stood before the first physics step.
  EXPECT_FLOAT_EQ(m->SpawnPoint->transform().Position().x, 3.0f) << "the respawn point starts at the ninja";
  EXPECT_FLOAT_EQ(m->SpawnPoint->transform().Position().y, 1.6f);

  // Through the finish at x 12 and on: the run goes on as before.
  int goals = 0;
  // The lambda holds a reference to the local goals, so it has to be removed, under the same key,
  // before that local goes out of scope.
  SuccessObserver::OnSuccess().Add(this, [&goals](const Achiever&) { ++goals; });
  Hold(engine::Key::Right, true);
  // Starting at x 3, the ninja has to cross the finish at 12 and go 2 units further; a run that
  // ended or froze at the goal would use up the 900 frames and fail here.
  ASSERT_TRUE(StepUntil([&] { return m->ninja->Body()->Position().x > 14.0f; }, 900)) << "the ninja stopped";
  Hold(engine::Key::Right, false);
  SuccessObserver::OnSuccess().Remove(this);
  EXPECT_GT(goals, 0) << "the finish reported the goal";
  EXPECT_TRUE(m->isPlaying);
  EXPECT_EQ(E().GetClock().timeScale, 1.0f);
  EXPECT_FALSE(m->pauseWindow->ActiveSelf());
  EXPECT_FALSE(m->MessageHolder->ActiveSelf());
  EXPECT_EQ(E().Find("StoryGameManager"), nullptr);
  EXPECT_EQ(UnexpectedErrors(), std::vector<std::string>{});
}

TEST_F(TrainingFlowTest, PauseFreezesAndContinueResumes) {
  TrainingManager* m = EnterTraining(1);
  ASSERT_NE(m, nullptr);
  Click("PauseButton");
  EXPECT_TRUE(m->pauseWindow->ActiveSelf());
  EXPECT_FALSE(m->isPlaying);
  EXPECT_EQ(E().GetClock().timeScale, 0.0f);
  const engine::Vec2 paused = m->ninja->Body()->Position();
  // The key goes down during the pause and stays down across Continue, which sets up the check
  // that such a press does not carry over into the game.
  Hold(engine::Key::Right, true);
  Step(20);
  EXPECT_EQ(m->ninja->Body()->Position().x, paused.x);
  m->Pause();  // a second pause changes nothing
  EXPECT_EQ(E().GetClock().timeScale, 0.0f);

  Click("Continue");
  EXPECT_FALSE(m->pauseWindow->ActiveSelf());
  EXPECT_TRUE(m->isPlaying);
  EXPECT_EQ(E().GetClock().timeScale, 1.0f);
  Step(20);
  EXPECT_NEAR(m->ninja->Body()->Position().x, paused.x, 0.01f) << "the key pressed on the pause window stays its own";
  // The step between release and press gives the release a frame of its own, so the next Hold
  // counts as a new press.
  Hold(engine::Key::Right, false);
  Step(1);
  Hold(engine::Key::Right, true);
  Step(20);
  Hold(engine::Key::Right, false);
  EXPECT_GT(m->ninja->Body()->Position().x, paused.x + 0.1f) << "a new press moves the ninja";
}

// Each way out restores the time scale and loads its scene; the manager's failure listener goes
// with it, and a failure reported after leaving reaches nobody stale.
TEST_F(TrainingFlowTest, LeavingRestoresTimeAndClearsTheFailureListener) {
  struct Exit {
    const char* button;
    const char* managerOfNextScene;  // null for the main scene
  };
  for (const Exit& exit :
       {Exit{"Home", nullptr}, Exit{"Story", "StoryGameManager"}, Exit{"Restart", "TrainingManager"}}) {
    SCOPED_TRACE(exit.button);
    // Drops the stage left by the previous round, so the stage 3 expected below comes from this
    // round's selection.
    StorySelection::ClearSelection();
    TrainingManager* m = EnterTraining(3);
    ASSERT_NE(m, nullptr);
    // Switched on before leaving, so that the restart check below can tell a fresh manager from
    // one that kept its state.
    m->OnInvicibleClicked();
    Click("PauseButton");
    ASSERT_EQ(E().GetClock().timeScale, 0.0f);
    Click(exit.button);
    Step(2);
    // The null test has to come first: building a string_view from a null pointer is undefined.
    const bool backInTraining =
        exit.managerOfNextScene != nullptr && std::string_view(exit.managerOfNextScene) == "TrainingManager";
    EXPECT_EQ(Training() != nullptr, backInTraining);
    if (exit.managerOfNextScene == nullptr) {
      EXPECT_TRUE(FailedObserver::OnFailed().Empty()) << "the training listener is gone";
      EXPECT_EQ(E().GetClock().timeScale, 1.0f);
      FailedObserver::GameFailed(nullptr);
    } else {
      EXPECT_NE(E().Find(exit.managerOfNextScene), nullptr);
      // The next manager registers a listener too, so 2 would mean that the old one stayed, and 0
      // that its leaving also dropped the new one's.
      EXPECT_EQ(FailedObserver::OnFailed().Size(), 1u) << "only the new scene's manager listens";
      EXPECT_EQ(StorySelection::SelectedStage(), 3) << "the same stage";
    }
    // Of the three exits, Restart is the one that leads in here.
    if (TrainingManager* again = Training()) {
      EXPECT_FALSE(again->isInvicible) << "a restart starts with every tool off";
      EXPECT_EQ(E().GetClock().timeScale, 1.0f);
    }
  }
}

TEST_F(TrainingFlowTest, TheStoryFailureWindowLeadsToATrainingThatRespawns) {
  StoryGameManager* story = Enter(1);
  ASSERT_NE(story, nullptr);
  // Leaves straight from the start window, while the story still holds time frozen, so the time
  // scale of 1 below is a real change.
  story->GoTraining();
  Step(2);
  TrainingManager* m = Training();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->mapCode, 1);
  EXPECT_EQ(E().GetClock().timeScale, 1.0f) << "the story's frozen start window is gone";
  ASSERT_TRUE(m->ninja);
  const engine::Vec3 start = m->SpawnPoint->transform().Position();
  // Puts the ninja well away from its start, so that being back there can only come from the
  // report. No frame runs in between: the listener moves the ninja inside the GameFailed call.
  m->ninja->Respawn({8.0f, 2.0f, 0.0f});
  FailedObserver::GameFailed(m->ninja.Get());
  EXPECT_EQ(Flat(m->ninja->transform().Position()), Flat(start))
      << "the story manager's leaving did not drop training's listener";
}

TEST_F(TrainingFlowTest, AStageThatCannotLoadSaysSoAndOffersTheWayOut) {
  TrainingManager* m = EnterTraining(4);  // the test maps have no Story/Map1-4
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->SetupError(), "stage 1-4 could not be loaded");
  EXPECT_NE(std::find(errors.begin(), errors.end(), "Training: stage 1-4 could not be loaded"), errors.end());
  EXPECT_FALSE(m->ninja);
  ASSERT_TRUE(m->MessageHolder->ActiveSelf());
  EXPECT_EQ(m->MessageHolder->GetComponentInChildren<engine::Text>()->text, Localized(texts::STAGE_NOT_LOADED));
  EXPECT_TRUE(m->pauseWindow->ActiveSelf());
  m->Continue();
  EXPECT_TRUE(m->pauseWindow->ActiveSelf()) << "nothing to go back to";
  // The tools and a failure find no ninja and do nothing.
  m->OnKunaiClicked();
  m->OnTeleportClicked();
  FailedObserver::GameFailed(nullptr);
  // Comes after the teleport handler, so a touch on the open map that used the ninja unchecked
  // would show up here.
  Tap(ScreenAt({5.0f, 3.0f}));
  Click("Home");
  Step(2);
  EXPECT_EQ(Training(), nullptr);
}

}  // namespace
}  // namespace game::testing
