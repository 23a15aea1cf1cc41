#include <gtest/gtest.h>

#include "engine/physics/Rigidbody2D.h"
#include "game/core/Map.h"
#include "tests/game/single_player/TrainingFixture.h"
#include "tests/game/single_player/TutorialFixture.h"

// A fall off the map is a failure in every mode that has failure. The test stage
// Story/Map1-6 (code 6) has an open edge: its floor stops at x 8, the finish lies out of reach
// across the gap, its outline and floor reach down to y 0, and its FallMargin is 2.
namespace game::testing {
namespace {

constexpr int OPEN_EDGE_STAGE = 6;
constexpr float FALL_LINE = -2.0f;  // the lowest geometry (0) less the map's FallMargin

using StoryFallTest = StoryTest;

TEST_F(StoryFallTest, FallingOffAnOpenEdgeFailsTheRun) {
  StoryGameManager* m = Enter(OPEN_EDGE_STAGE);
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->SetupError().empty()) << m->SetupError();
  ASSERT_TRUE(m->mapInfo);
  EXPECT_EQ(m->mapInfo->FallMargin, 2.0f) << "the map property";
  Tap();
  Hold(engine::Key::Right, true);
  ASSERT_TRUE(StepUntil([&] { return m->Finished(); }, 600)) << "the ninja fell for ten seconds";
  Hold(engine::Key::Right, false);
  EXPECT_TRUE(m->failedWindow->ActiveSelf());
  EXPECT_FALSE(m->clearWindow->ActiveSelf());
  EXPECT_EQ(E().GetClock().timeScale, 0.0f);
  const float y = m->ninja->Body()->Position().y;
  EXPECT_LT(y, FALL_LINE);
  EXPECT_GT(y, FALL_LINE - 1.0f) << "failed as it crossed the map's fall line, not the default one";
  EXPECT_EQ(UnexpectedErrors(), std::vector<std::string>{});
}

using TrainingFallTest = TrainingTest;

// Training respawns a fallen ninja, with invincibility too: it shields from hazards, and a
// fall never ends by itself.
TEST_F(TrainingFallTest, AFallOffTheMapRespawnsTheNinjaInvincibleOrNot) {
  for (bool invincible : {false, true}) {
    SCOPED_TRACE(invincible ? "invincible" : "not invincible");
    TrainingManager* m = EnterTraining(OPEN_EDGE_STAGE);
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->ninja);
    if (invincible) m->OnInvicibleClicked();
    EXPECT_EQ(m->isInvicible, invincible);
    const engine::Vec3 start = m->SpawnPoint->transform().Position();
    int& reported = CountFailures();
    reported = 0;
    float lowest = start.y;
    Hold(engine::Key::Right, true);
    ASSERT_TRUE(StepUntil(
        [&] {
          lowest = std::min(lowest, m->ninja->transform().Position().y);
          return reported > 0;
        },
        600))
        << "no failure while falling";
    Hold(engine::Key::Right, false);
    Step(1);
    EXPECT_LT(lowest, FALL_LINE + 1.0f) << "it went over the edge";
    EXPECT_NEAR(m->ninja->transform().Position().x, start.x, 0.3f) << "back at the respawn point";
    EXPECT_GT(m->ninja->transform().Position().y, 0.5f);
    FailedObserver::OnFailed().Remove(this);
  }
}

using TutorialFallTest = TutorialTest;

TEST_F(TutorialFallTest, AFallOffTheMapPutsTheNinjaBackAtTheStepsStart) {
  TutorialManager* m = EnterTutorial();
  ASSERT_NE(m, nullptr);
  Step(2);
  Ninja* ninja = m->ninja->GetComponent<Ninja>();
  // Past the floor's left end (x 0), beyond the step's spikes.
  ninja->Body()->SetPosition({-2.0f, 2.0f});
  int failures = 0;
  FailedObserver::OnFailed().Add(this, [&](Ninja* failed) {
    ++failures;
    EXPECT_EQ(failed, ninja);
  });
  ASSERT_TRUE(StepUntil([&] { return failures > 0; }, 300)) << "the fall did not fail the step";
  EXPECT_EQ(m->stage, 0);
  Step(1);
  EXPECT_NEAR(NinjaAt(*m).x, StartOf(0).x, 0.3f);
  EXPECT_GT(NinjaAt(*m).y, 0.5f);
}

}  // namespace
}  // namespace game::testing
