#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/game/single_player/TutorialFixture.h"

namespace game::testing {
namespace {

// The game's tutorial map (assets/Tutorial/Tutorial.tmj), played section by section with the
// move each one teaches. Step s happens in the region from 10 s to 10 s + 10, between walls,
// on a floor whose surface is FLOOR high.
class TutorialMapTest : public TutorialTest {
 protected:
  static constexpr float FLOOR = 3.5f;

  void SetUp() override {
    TutorialTest::SetUp();
    InstallTutorial(E());
    m = EnterTutorial();
    ASSERT_NE(m, nullptr);
    ninja = m->ninja->GetComponent<Ninja>();
  }

  float X() const { return ninja->Body()->Position().x; }
  bool Landed() const { return !ninja->IsJumping() && std::abs(ninja->Body()->Velocity().y) < 0.02f; }
  float RegionX(float offset) const { return 10.0f * static_cast<float>(m->stage) + offset; }
  // A key held for a few frames.
  void Press(engine::Key key, int frames = 3) {
    Hold(key, true);
    Step(frames);
    Hold(key, false);
  }
  // Runs right until the ninja passes `offset` into the current region (false if it never does).
  bool RunTo(float offset) {
    Hold(engine::Key::Right, true);
    return StepUntil([&] { return X() >= RegionX(offset); }, 300);
  }
  // Keeps running right until the step changes.
  bool RunUntilNextStep(int step, int frames = 300) {
    Hold(engine::Key::Right, true);
    const bool advanced = StepUntil([&] { return m->stage != step; }, frames);
    Hold(engine::Key::Right, false);
    Step(30);  // the speed from the last goal dies away at the next start
    return advanced;
  }
  bool WaitForNextStep(int step, int frames = 120) {
    const bool advanced = StepUntil([&] { return m->stage != step; }, frames);
    Step(30);
    return advanced;
  }

  TutorialManager* m = nullptr;
  Ninja* ninja = nullptr;
};

TEST_F(TutorialMapTest, EverySectionCanBePassedWithTheMoveItTeaches) {
  ASSERT_EQ(m->Levels.size(), TutorialManager::LEVEL_COUNT);
  ASSERT_EQ(m->spawnPositions.size(), TutorialManager::SPAWN_COUNT);
  std::function<bool()> plays[] = {
      // 0: a kunai at the target.
      [&] {
        Press(engine::Key::A);
        return WaitForNextStep(0);
      },
      // 1: a slide under the low ceiling.
      [&] {
        if (!RunTo(2.6f)) return false;
        Hold(engine::Key::Down, true);
        const bool advanced = RunUntilNextStep(1);
        Hold(engine::Key::Down, false);
        return advanced;
      },
      // 2: the key layout editor, closed.
      [&] {
        m->Clear2Stage();
        Step(30);
        return m->stage == 3;
      },
      // 3: a jump over the block.
      [&] {
        if (!RunTo(4.0f)) return false;
        Press(engine::Key::Space);
        return RunUntilNextStep(3);
      },
      // 4: a jump over the spikes.
      [&] {
        if (!RunTo(4.3f)) return false;
        Press(engine::Key::Space);
        return RunUntilNextStep(4);
      },
      // 5: up two steps.
      [&] {
        if (!RunTo(3.2f)) return false;
        Press(engine::Key::Space);
        Hold(engine::Key::Right, true);
        if (!StepUntil([&] { return X() >= RegionX(4.9f) && Landed(); }, 300)) return false;
        Press(engine::Key::Space);
        return RunUntilNextStep(5);
      },
      // 6: a slide under the ceiling, then a jump over the spikes.
      [&] {
        if (!RunTo(2.1f)) return false;
        Hold(engine::Key::Down, true);
        if (!RunTo(5.0f)) return false;
        Hold(engine::Key::Down, false);
        if (!RunTo(5.8f)) return false;
        Press(engine::Key::Space);
        return RunUntilNextStep(6);
      },
      // 7: over the spikes and the block, then a kunai at the target.
      [&] {
        if (!RunTo(3.3f)) return false;
        Press(engine::Key::Space);
        Hold(engine::Key::Right, true);
        if (!StepUntil([&] { return X() >= RegionX(4.9f) && Landed(); }, 300)) return false;
        Press(engine::Key::Space);
        Hold(engine::Key::Right, true);
        if (!StepUntil([&] { return X() >= RegionX(7.2f) && Landed() && ninja->Body()->Position().y < FLOOR + 0.7f; },
                       300))
          return false;
        Hold(engine::Key::Right, false);
        Press(engine::Key::A);
        return WaitForNextStep(7);
      },
  };
  int failures = 0;
  FailedObserver::OnFailed().Add(this, [&](Ninja*) { ++failures; });
  for (int step = 0; step < TutorialManager::LAST_STEP; ++step) {
    ASSERT_EQ(m->stage, step);
    EXPECT_TRUE(plays[step]()) << "step " << step << " not passed; the ninja is at " << X();
    EXPECT_EQ(failures, 0) << "step " << step;
  }
  EXPECT_EQ(m->stage, TutorialManager::LAST_STEP);
  EXPECT_TRUE(m->ClearWindow->ActiveSelf());
}

}  // namespace
}  // namespace game::testing
