/*
 * Pins down when coroutine routines on a component start, resume and stop, frame by frame. The
 * routines of Runner append events stamped with the frame number, and the tests step a headless
 * engine and compare the resulting list, so order and frame are checked together. LateUpdate
 * leaves an event too, which shows where in a frame a routine resumed. StartRoutine runs a routine
 * to its first wait before it returns, so events stamped 0 appear before the first step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/headless/HeadlessHarness.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// A component whose routines append what happened, stamped with the frame.
class Runner : public Component {
 public:
  std::vector<std::string> events;

  void Note(const std::string& what) { events.push_back(what + "@" + std::to_string(Time::FrameCount())); }

  Routine AfterGameSeconds(float seconds) {
    co_await WaitForSeconds{seconds};
    Note("game");
  }
  Routine AfterRealSeconds(float seconds) {
    co_await WaitForSecondsRealtime{seconds};
    Note("real");
  }
  // The tag is taken by value because the coroutine keeps its own copy across waits; a reference
  // to the caller's temporary would dangle after the first one. The loop has no exit, so the
  // routine ends only by being stopped.
  Routine EveryFrame(std::string tag) {
    for (;;) {
      Note(tag);
      co_await NextFrame{};
    }
  }
  Routine Phases() {
    co_await WaitForFixedUpdate{};
    Note("fixed");
    co_await WaitForEndOfFrame{};
    Note("end");
    co_await NextFrame{};
    Note("next");
  }
  Routine Inner() {
    Note("inner-start");
    co_await NextFrame{};
    Note("inner-end");
  }
  Routine Outer() {
    co_await Inner();
    Note("outer-after-inner");
  }
  Routine Failing() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }
  void LateUpdate() override { Note("late"); }
};

class RoutineTest : public ::testing::Test {
 protected:
  HeadlessHarness harness;  // 60 frames per second
  Engine& engine = harness.GetEngine();
  Runner* runner = engine.CreateObject("runner")->AddComponent<Runner>();

  // Drops events that begin with `tag`: rfind with position 0 can match only at the start. The
  // prefix must therefore not begin an event the test wants to see.
  std::vector<std::string> Without(const std::string& tag) const {
    std::vector<std::string> kept;
    for (const auto& e : runner->events) {
      if (e.rfind(tag, 0) != 0) kept.push_back(e);
    }
    return kept;
  }
};

// At scale 0 the first 120 frames add 2 s of real time and no game time, so only the real wait
// ends, at frame 60. The game wait still needs its full second, which is 60 more frames: 120 + 60
// = 180.
TEST_F(RoutineTest, GameTimeWaitsStandStillAtTimeScaleZeroWhileRealTimeWaitsGoOn) {
  runner->StartRoutine(runner->AfterGameSeconds(1.0f));
  runner->StartRoutine(runner->AfterRealSeconds(1.0f));
  Time::SetTimeScale(0.0f);
  harness.Step(120);
  EXPECT_THAT(Without("late"), ElementsAre("real@60"));
  Time::SetTimeScale(1.0f);
  harness.Step(60);
  EXPECT_THAT(Without("late"), ElementsAre("real@60", "game@180"));
}

// Each frame adds 2/60 s of game time, so one second has passed after 30 frames.
TEST_F(RoutineTest, GameTimeWaitFollowsTheTimeScale) {
  Time::SetTimeScale(2.0f);
  runner->StartRoutine(runner->AfterGameSeconds(1.0f));
  harness.Step(30);
  EXPECT_THAT(Without("late"), ElementsAre("game@30"));
}

TEST_F(RoutineTest, RoutineRunsAtOnceToItsFirstWaitAndResumesAfterUpdateNextFrame) {
  runner->StartRoutine(runner->EveryFrame("tick"));
  EXPECT_THAT(runner->events, ElementsAre("tick@0"));
  harness.Step(2);
  EXPECT_THAT(runner->events, ElementsAre("tick@0", "tick@1", "late@1", "tick@2", "late@2"));
}

TEST_F(RoutineTest, FixedStepAndEndOfFrameWaitsResumeInTheirPhases) {
  HeadlessHarness::Options options;
  // One fixed step per frame. At the default 1/60 s some frames run no fixed step, and "fixed"
  // could land in a later frame.
  options.frameTime = 0.02f;
  HeadlessHarness stepped(options);
  auto* local = stepped.GetEngine().CreateObject("r")->AddComponent<Runner>();
  stepped.Step(1);
  // Removes the late@1 of the warm-up frame, so the expected list starts with frame 2.
  local->events.clear();
  local->StartRoutine(local->Phases());
  stepped.Step(2);
  EXPECT_THAT(local->events, ElementsAre("fixed@2", "late@2", "end@2", "next@3", "late@3"));
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndBeforeTheCallerGoesOn) {
  runner->StartRoutine(runner->Outer());
  harness.Step(1);
  // Outer goes on in the frame in which Inner ends; awaiting a routine costs no extra frame.
  EXPECT_THAT(Without("late"), ElementsAre("inner-start@0", "inner-end@1", "outer-after-inner@1"));
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrameAndPassesAtOnceWhenAlreadyTrue) {
  bool open = false;
  int checks = 0;
  // A coroutine lambda reads its captures from the closure object, not from a copy in the
  // coroutine. The closure therefore has to be a named local that outlives the steps below.
  auto gate = [&]() -> Routine {
    co_await WaitUntil{[] { return true; }};
    runner->Note("immediate");
    co_await WaitUntil{[&] {
      ++checks;
      return open;
    }};
    runner->Note("opened");
  };
  runner->StartRoutine(gate());
  harness.Step(3);
  open = true;
  harness.Step(1);
  EXPECT_THAT(Without("late"), ElementsAre("immediate@0", "opened@4"));
  EXPECT_EQ(checks, 5);  // once when awaited, then once in each of the four frames
}

TEST_F(RoutineTest, StoppingByNameStopsOnlyThatName) {
  runner->StartRoutine("a", runner->EveryFrame("a"));
  runner->StartRoutine("b", runner->EveryFrame("b"));
  runner->StopRoutine("a");
  harness.Step(1);
  EXPECT_THAT(Without("late"), ElementsAre("a@0", "b@0", "b@1"));
  EXPECT_EQ(engine.Routines().Count(runner), 1u);
}

TEST_F(RoutineTest, RoutineMayStopItself) {
  auto selfStopping = [&]() -> Routine {
    for (;;) {
      runner->Note("step");
      // StopRoutine returns into the body that is still running, which then reaches its co_await
      // as usual and is not resumed, so frames 3 and 4 add nothing.
      if (Time::FrameCount() == 2) runner->StopRoutine("self");
      co_await NextFrame{};
    }
  };
  runner->StartRoutine("self", selfStopping());
  harness.Step(4);
  EXPECT_THAT(Without("late"), ElementsAre("step@0", "step@1", "step@2"));
}

TEST_F(RoutineTest, RoutinesStopWhenTheirObjectIsDeactivatedOrDestroyed) {
  runner->StartRoutine(runner->EveryFrame("tick"));
  harness.Step(1);
  runner->gameObject().SetActive(false);
  EXPECT_EQ(engine.Routines().Count(runner), 0u);
  // Reactivating does not bring the routine back: no tick@2 follows.
  runner->gameObject().SetActive(true);
  harness.Step(1);
  EXPECT_THAT(Without("late"), ElementsAre("tick@0", "tick@1"));

  EXPECT_EQ(runner->StartRoutine(runner->EveryFrame("again")) != 0, true);
  Destroy(&runner->gameObject());
  EXPECT_EQ(engine.Routines().Count(runner), 0u);  // stopped at once, not at the end of the frame
  harness.Step(1);
  // Counts the routines of the whole engine, since `runner` belongs to a destroyed object by now.
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(RoutineTest, InactiveObjectCannotStartRoutines) {
  runner->gameObject().SetActive(false);
  // Id 0 means refused. EveryFrame notes its tag before its first wait, so the empty list also
  // shows that creating a Routine runs none of its body.
  EXPECT_EQ(runner->StartRoutine(runner->EveryFrame("never")), 0u);
  EXPECT_TRUE(runner->events.empty());
}

TEST_F(RoutineTest, ExceptionStopsOnlyThatRoutineWithALogLine) {
  std::vector<std::string> errors;
  ScopedLogSink sink([&](const LogRecord& r) {
    if (r.level == LogLevel::Error) errors.push_back(r.text);
  });
  runner->StartRoutine("bad", runner->Failing());
  runner->StartRoutine("good", runner->EveryFrame("ok"));
  harness.Step(2);
  EXPECT_THAT(errors, ElementsAre("Routine 'bad' stopped by an exception: boom"));
  EXPECT_THAT(Without("late"), ElementsAre("ok@0", "ok@1", "ok@2"));
}

}  // namespace
}  // namespace engine
