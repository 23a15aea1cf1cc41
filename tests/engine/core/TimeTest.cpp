/*
 * Checks how frame time turns into fixed steps, scaled and unscaled clocks, and the frame in which
 * posted work runs. The parameterized test counts FixedUpdate calls for several frame times and
 * time scales; the others read the Time functions and a counter after stepping a headless engine.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/headless/HeadlessHarness.h"

namespace engine {
namespace {

class StepCounter : public Component {
 public:
  int fixedSteps = 0;
  float lastFixedDelta = 0.0f;
  void FixedUpdate() override {
    ++fixedSteps;
    // Inside FixedUpdate, DeltaTime is the step length and not the frame time.
    lastFixedDelta = Time::DeltaTime();
  }
};

struct FixedStepCase {
  const char* name;
  float frameTime;
  float timeScale;
  int frames;
  int expectedSteps;
};

class FixedStepTest : public ::testing::TestWithParam<FixedStepCase> {};

TEST_P(FixedStepTest, FixedStepsFollowGameTime) {
  const FixedStepCase& c = GetParam();
  HeadlessHarness::Options options;
  options.frameTime = c.frameTime;
  HeadlessHarness harness(options);
  auto* counter = harness.GetEngine().CreateObject("c")->AddComponent<StepCounter>();
  Time::SetTimeScale(c.timeScale);
  harness.Step(c.frames);
  EXPECT_EQ(counter->fixedSteps, c.expectedSteps);
  // With time scale 0 no step runs and the field keeps its initial 0, so there is nothing to
  // compare.
  if (counter->fixedSteps > 0) {
    EXPECT_FLOAT_EQ(counter->lastFixedDelta, 0.02f);
  }
}

// Steps are game time divided by 0.02 s: 60 frames at double speed give 2 s, so 100. The case name
// becomes part of the test name and must be unique, with letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Loop, FixedStepTest,
                         ::testing::Values(FixedStepCase{"SixtyFramesIsFiftySteps", 1.0f / 60.0f, 1.0f, 60, 50},
                                           FixedStepCase{"FrameOfOneStep", 0.02f, 1.0f, 10, 10},
                                           FixedStepCase{"TimeScaleZeroStopsSteps", 1.0f / 60.0f, 0.0f, 60, 0},
                                           FixedStepCase{"DoubleSpeedDoublesSteps", 1.0f / 60.0f, 2.0f, 60, 100},
                                           // A 5 s stall counts as the 1/3 s clamp: 16 steps, not 250.
                                           FixedStepCase{"StallIsClamped", 5.0f, 1.0f, 1, 16}),
                         [](const ::testing::TestParamInfo<FixedStepCase>& param) { return param.param.name; });

TEST(TimeTest, DeltaTimesAndClocksAdvancePerFrame) {
  HeadlessHarness harness;
  Time::SetTimeScale(0.5f);
  harness.Step(60);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.5f / 60.0f);
  EXPECT_NEAR(Time::GameTime(), 0.5, 1e-5);
  EXPECT_NEAR(Time::UnscaledTime(), 1.0, 1e-5);
  EXPECT_EQ(Time::FrameCount(), 60);
  // A negative scale is clamped to 0.
  Time::SetTimeScale(-3.0f);
  EXPECT_EQ(Time::TimeScale(), 0.0f);
}

TEST(TimeTest, PostedWorkRunsOnTheMainThreadAtTheNextFrame) {
  HeadlessHarness harness;
  int ran = 0;
  std::thread worker([&] { harness.GetEngine().Post([&] { ++ran; }); });
  // Joining first makes sure the work is already queued, so the 0 below shows that it waits for a
  // frame.
  worker.join();
  EXPECT_EQ(ran, 0);
  harness.Step(1);
  EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace engine
