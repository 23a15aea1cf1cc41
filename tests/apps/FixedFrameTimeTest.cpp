/*
 * Runs two engines side by side, one fed uneven measured frame lengths under a FixedFrameTime and
 * one fed exact sixtieths of a second, and requires their clocks and component updates to agree.
 */
#include <gtest/gtest.h>

#include "apps/ninja/FixedFrameTime.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace apps {
namespace {

// Counts the fixed steps and adds up the frame times its updates see.
class StepCounter : public engine::Component {
 public:
  int steps = 0;
  double seen = 0.0;
  void FixedUpdate() override { ++steps; }
  void Update() override { seen += engine::Time::DeltaTime(); }
};

TEST(FixedFrameTimeTest, AFrameOfAnyMeasuredLengthAdvancesAsAHeadlessFrame) {
  engine::Engine windowed;
  FixedFrameTime fixed(windowed, 1.0f / 60.0f);
  engine::Engine headless;
  auto* windowedCounter = windowed.CreateObject("Counter")->AddComponent<StepCounter>();
  auto* headlessCounter = headless.CreateObject("Counter")->AddComponent<StepCounter>();
  // Includes a zero-length frame and a two-second stall, the extremes a measured time can bring.
  const float measured[] = {0.001f, 0.0166f, 0.05f, 0.0f, 2.0f, 0.017f};
  for (int frame = 0; frame < 120; ++frame) {
    // Slows both clocks halfway, so scaled and unscaled time part and each is compared.
    if (frame == 60) windowed.GetClock().timeScale = headless.GetClock().timeScale = 0.5f;
    windowed.RunFrame(measured[frame % 6]);
    headless.RunFrame(1.0f / 60.0f);
    const engine::Clock& a = windowed.GetClock();
    const engine::Clock& b = headless.GetClock();
    // Exact equality, not a tolerance: the smallest rounding difference fails at its first frame.
    ASSERT_EQ(a.deltaTime, b.deltaTime) << "frame " << frame;
    ASSERT_EQ(a.unscaledDeltaTime, b.unscaledDeltaTime) << "frame " << frame;
    ASSERT_EQ(a.time, b.time) << "frame " << frame;
    ASSERT_EQ(a.unscaledTime, b.unscaledTime) << "frame " << frame;
    ASSERT_EQ(a.fixedTime, b.fixedTime) << "frame " << frame;
  }
  EXPECT_EQ(windowedCounter->steps, headlessCounter->steps);
  // Scaled time totals 1 + 0.5 seconds; this rules out two counters agreeing because neither
  // stepped.
  EXPECT_GT(windowedCounter->steps, 60);
  EXPECT_EQ(windowedCounter->seen, headlessCounter->seen);
}

}  // namespace
}  // namespace apps
