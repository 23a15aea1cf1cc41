/*
 * Drives an Animator through a headless engine: a test sets parameters or calls Play, steps a
 * number of frames, then reads back the state, frame index, sprite and normalized time. Parameter
 * changes only show in the state after a step, so the step counts are part of what is tested.
 * Logged errors are collected by the fixture, which lets tests demand either silence or particular
 * messages.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/headless/HeadlessHarness.h"
#include "engine/sprites/SpriteLoading.h"
#include "tests/engine/sprites/TestAssets.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using testing::TempAssets;

// The Hero controller (tests/data/animations) plays 10 frames a second, so at 60 steps a
// second each frame lasts 6 steps; the tests look between those boundaries.
class AnimatorTest : public ::testing::Test {
 protected:
  // The order of these members matters. The assets exist and the sink listens before the harness
  // builds the engine, and both outlast it at teardown; `errors` likewise outlasts the sink that
  // appends to it.
  TempAssets assets{"animations"};
  std::vector<std::string> errors;
  ScopedLogSink sink{[this](const LogRecord& record) {
    if (record.level == LogLevel::Error) errors.push_back(record.text);
  }};
  HeadlessHarness harness;
  Engine& engine = harness.GetEngine();
  Animator* animator = nullptr;

  void SetUp() override {
    // The loaders have to be registered before SetController, which needs them to load the
    // controller file.
    RegisterAnimationLoaders(engine.Resources());
    animator = engine.CreateObject("hero")->AddComponent<Animator>();
    ASSERT_TRUE(animator->SetController("Animations/Hero"));
  }

  std::string State() const { return animator->CurrentStateName(); }
};

TEST_F(AnimatorTest, StartsInTheEntryStateOnItsFirstFrameWithDefaultParameters) {
  EXPECT_EQ(State(), "Idle");
  EXPECT_EQ(animator->CurrentFrameIndex(), 0);
  EXPECT_EQ(animator->CurrentSprite(), engine.Resources().Load<Sprite>("Sprites/Hero#Idle_0"));
  EXPECT_EQ(animator->controller, "Animations/Hero");
  EXPECT_FALSE(animator->GetBool("Run"));
  EXPECT_FALSE(animator->GetBool("Jump"));
  EXPECT_EQ(animator->GetFloat("Speed"), 0.0f);
  EXPECT_EQ(animator->GetInteger("Hp"), 3);
  EXPECT_TRUE(errors.empty());
}

TEST_F(AnimatorTest, FramesAdvanceWithGameTimeAndLoopOrHoldTheLast) {
  struct Case {
    const char* state;
    int steps;
    int frame;
    std::string sprite;
    float normalized;
  };
  // Normalized time is elapsed time over the state's length. Idle after 21 steps is at 0.35 s, so
  // frame 3 and 0.35 / 0.4 = 0.875; after 27 steps it is at 0.45 s, 1.125 loops, and the frame
  // wraps to 0. Die after 60 steps gives 1 / 0.2 = 5: the number keeps growing although the frame
  // stands still.
  const Case cases[] = {
      {"Idle", 3, 0, "Idle_0", 0.125f},  // 4 frames, 0.4 s
      {"Idle", 9, 1, "Idle_1", 0.375f},  {"Idle", 21, 3, "Idle_3", 0.875f},
      {"Idle", 27, 0, "Idle_0", 1.125f},  // second loop
      {"Die", 9, 1, "Die_1", 0.75f},      // 2 frames, 0.2 s, not looping
      {"Die", 60, 1, "Die_1", 5.0f},      // holds its last frame
  };
  for (const Case& c : cases) {
    // Play starts a state over even if it is already playing. Without that, the second Idle case
    // would be read after 3 + 9 steps, not 9.
    ASSERT_TRUE(animator->Play(c.state));
    harness.Step(c.steps);
    EXPECT_EQ(State(), c.state);
    EXPECT_EQ(animator->CurrentFrameIndex(), c.frame) << c.state << " after " << c.steps;
    EXPECT_EQ(animator->CurrentSprite()->name, c.sprite) << c.state << " after " << c.steps;
    EXPECT_NEAR(animator->NormalizedTime(), c.normalized, 1e-3) << c.state << " after " << c.steps;
  }
}

TEST_F(AnimatorTest, BoolConditionsLeadThereAndBack) {
  animator->SetBool("Run", true);
  harness.Step(1);
  EXPECT_EQ(State(), "Run");
  EXPECT_EQ(animator->CurrentSprite()->name, "Run_0");
  // A bool is not used up by the transition it allows, so Run lasts until the value is cleared.
  harness.Step(3);
  EXPECT_EQ(State(), "Run");
  animator->SetBool("Run", false);
  harness.Step(1);
  EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionUsesItAndIsThenConsumed) {
  animator->SetBool("Run", true);
  harness.Step(1);
  animator->SetTrigger("Jump");
  harness.Step(3);
  EXPECT_EQ(State(), "Run");  // Run has no transition on Jump
  EXPECT_TRUE(animator->GetBool("Jump"));

  animator->SetBool("Run", false);
  // One step takes one transition: this one leads from Run to Idle, and the trigger, still set, is
  // used in the next.
  harness.Step(1);
  EXPECT_EQ(State(), "Idle");
  harness.Step(1);
  EXPECT_EQ(State(), "Jump");
  EXPECT_FALSE(animator->GetBool("Jump"));
  harness.Step(13);  // Jump leaves at its end (0.2 s)
  EXPECT_EQ(State(), "Idle");
  // Had the trigger survived its transition, Idle would jump again here.
  harness.Step(3);
  EXPECT_EQ(State(), "Idle");

  animator->SetTrigger("Jump");
  // A trigger withdrawn before the next step leaves no trace.
  animator->ResetTrigger("Jump");
  harness.Step(1);
  EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, NumberConditionsCompareStrictlyAndAnyStateComesFirst) {
  struct Change {
    std::function<void(Animator&)> apply;
    const char* state;  // after one frame
  };
  // The changes build on one another, since neither the animator nor its parameters are reset
  // between entries. Speed 5.0 stays in Idle and 1.0 stays in Dash because a value equal to the
  // limit does not count.
  const Change changes[] = {
      {[](Animator& a) { a.SetFloat("Speed", 5.0f); }, "Idle"},  // greater than 5
      {[](Animator& a) { a.SetFloat("Speed", 5.5f); }, "Dash"},
      {[](Animator& a) { a.SetFloat("Speed", 1.0f); }, "Dash"},  // less than 1
      {[](Animator& a) { a.SetFloat("Speed", 0.5f); }, "Idle"},
      {[](Animator& a) { a.SetInteger("Hp", 1); }, "Idle"},  // less than 1, from any state
      {[](Animator& a) {
         // Both conditions come true before the same step, so the resulting state shows which
         // transition is tried first.
         a.SetBool("Run", true);  // Idle's own transition holds too
         a.SetInteger("Hp", 0);
       },
       "Die"},
      {[](Animator& a) { a.SetTrigger("Attack"); }, "Die"},  // Attack needs Hp above 0
  };
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    changes[i].apply(*animator);
    harness.Step(1);
    EXPECT_EQ(State(), changes[i].state) << "change " << i;
  }
  // An any-state transition does not restart its own target each frame.
  harness.Step(8);
  EXPECT_EQ(State(), "Die");
  // Die was entered nine steps ago, one in the loop's last round and eight here. That is 0.15 s,
  // so frame 1; a restart in each step would hold it at frame 0.
  EXPECT_EQ(animator->CurrentFrameIndex(), 1);
}

TEST_F(AnimatorTest, AnyStateTransitionMayRestartItsTargetWhenAllowed) {
  // Attack also needs Hp above 0, which the default of 3 satisfies.
  animator->SetTrigger("Attack");
  harness.Step(1);
  EXPECT_EQ(State(), "Attack");
  harness.Step(9);
  EXPECT_EQ(animator->CurrentFrameIndex(), 1);
  animator->SetTrigger("Attack");
  harness.Step(1);
  EXPECT_EQ(State(), "Attack");
  EXPECT_EQ(animator->CurrentFrameIndex(), 0);
  // Sixteen steps after the restart are 0.267 s, within the third frame. Three more make 19, past
  // the 18 that the state lasts.
  harness.Step(16);  // 3 frames, 0.3 s; leaves at its end
  EXPECT_EQ(State(), "Attack");
  EXPECT_EQ(animator->CurrentFrameIndex(), 2);
  harness.Step(3);
  EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, LoopingStateOffersItsExitPointOncePerLoop) {
  // Guard loops over 0.4 s and leaves at half a loop when Calm holds.
  animator->SetBool("Calm", true);
  animator->Play("Guard");
  // Half a loop is 0.2 s, or 12 steps: 11 stop short of the exit point and 13 are past it.
  harness.Step(11);
  EXPECT_EQ(State(), "Guard");
  harness.Step(2);
  EXPECT_EQ(State(), "Idle");

  animator->SetBool("Calm", false);
  animator->Play("Guard");
  harness.Step(18);  // past the first exit point without Calm
  // Calm comes true at step 18, after the exit point at step 12. If it were enough to be past that
  // point, Guard would end in the next step; instead it waits for step 36, so it still plays at 35
  // and has ended at 37.
  animator->SetBool("Calm", true);
  harness.Step(17);  // the next exit point is at 1.5 loops (0.6 s)
  EXPECT_EQ(State(), "Guard");
  harness.Step(2);
  EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesFramesAndTransitions) {
  harness.Step(9);
  const float normalized = animator->NormalizedTime();
  engine.GetClock().timeScale = 0.0f;
  // The condition is met while time stands still. It is not lost: the first step after the scale
  // returns to 1 takes the transition.
  animator->SetBool("Run", true);
  harness.Step(60);
  EXPECT_EQ(State(), "Idle");
  EXPECT_EQ(animator->CurrentFrameIndex(), 1);
  EXPECT_EQ(animator->NormalizedTime(), normalized);
  engine.GetClock().timeScale = 1.0f;
  harness.Step(1);
  EXPECT_EQ(State(), "Run");
}

TEST_F(AnimatorTest, SpeedScalesPlayback) {
  struct Case {
    float speed;
    int steps;
    float normalized;
  };
  // For Idle's 0.4 s, six steps at speed 2 give 0.1 * 2 / 0.4 = 0.5. A negative speed holds the
  // state at its start and does not play it backwards.
  const Case cases[] = {{2.0f, 6, 0.5f}, {0.5f, 12, 0.25f}, {0.0f, 30, 0.0f}, {-1.0f, 30, 0.0f}};
  for (const Case& c : cases) {
    animator->speed = c.speed;
    animator->Play("Idle");
    harness.Step(c.steps);
    EXPECT_NEAR(animator->NormalizedTime(), c.normalized, 1e-3) << "speed " << c.speed;
  }
}

TEST_F(AnimatorTest, SwitchingControllerKeepsTheSharedStateAndParameters) {
  animator->SetBool("Run", true);
  animator->SetInteger("Hp", 2);
  // The first step enters Run and the other five move it along, so there is a time above zero to
  // carry over.
  harness.Step(1 + 5);
  ASSERT_EQ(State(), "Run");
  const float normalized = animator->NormalizedTime();

  ASSERT_TRUE(animator->SetController("Animations/HeroRed"));
  EXPECT_EQ(animator->Controller()->path, "Animations/HeroRed");
  EXPECT_EQ(State(), "Run");
  EXPECT_NEAR(animator->NormalizedTime(), normalized, 1e-4);
  EXPECT_THAT(animator->CurrentSprite()->texturePath, HasSubstr("HeroRed.png"));
  EXPECT_TRUE(animator->GetBool("Run"));
  EXPECT_EQ(animator->GetFloat("Hp"), 100.0f);  // an int before: takes the new default

  // A state the new controller lacks: its entry state. Setting the field switches too.
  animator->controller = "Animations/Hero";
  // A path written to the field takes effect in the next step. Hero has to be in place before
  // Play, because HeroRed has no Guard state.
  harness.Step(1);
  animator->SetBool("Run", false);
  animator->Play("Guard");
  animator->controller = "Animations/HeroRed";
  harness.Step(1);
  EXPECT_EQ(animator->Controller()->path, "Animations/HeroRed");
  EXPECT_EQ(State(), "Idle");
  EXPECT_TRUE(errors.empty());
}

TEST_F(AnimatorTest, RefusedControllerLeavesTheAnimatorAsItWas) {
  assets.Write("Animations/Broken.json", R"({"states": [)");
  animator->SetBool("Run", true);
  harness.Step(1);
  EXPECT_FALSE(animator->SetController("Animations/Broken"));
  ASSERT_FALSE(errors.empty());
  EXPECT_THAT(errors.front(), HasSubstr("Broken.json: not valid JSON"));
  EXPECT_EQ(animator->Controller()->path, "Animations/Hero");
  EXPECT_EQ(animator->controller, "Animations/Hero");
  EXPECT_EQ(State(), "Run");

  errors.clear();
  animator->controller = "Animations/Missing";
  harness.Step(1);
  // The number of lines for one failed load is left open; what counts is that later steps add
  // none.
  const std::size_t logged = errors.size();
  EXPECT_GE(logged, 1u);
  EXPECT_THAT(errors.front(), HasSubstr("Missing.json: does not exist"));
  harness.Step(5);
  EXPECT_EQ(errors.size(), logged);  // not retried every frame
  // The field goes back to the path of the controller in use, so the two agree again.
  EXPECT_EQ(animator->controller, "Animations/Hero");
  EXPECT_EQ(State(), "Run");
}

TEST_F(AnimatorTest, UnknownOrMistypedParameterIsLoggedOncePerNameAndChangesNothing) {
  // Two rounds make eight wrong calls on four different names, which must give four lines.
  for (int i = 0; i < 2; ++i) {
    animator->SetBool("Runn", true);
    animator->SetFloat("Run", 1.0f);
    animator->SetTrigger("Hp");
    EXPECT_EQ(animator->GetInteger("Nope"), 0);
  }
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_THAT(errors[0], HasSubstr("'hero'"));
  EXPECT_THAT(errors[0], HasSubstr("no parameter 'Runn'"));
  EXPECT_THAT(errors[1], HasSubstr("parameter 'Run' is a bool, not a float"));
  EXPECT_THAT(errors[2], HasSubstr("parameter 'Hp' is an int, not a trigger"));
  EXPECT_THAT(errors[3], HasSubstr("no parameter 'Nope'"));
  EXPECT_FALSE(animator->GetBool("Run"));
  EXPECT_EQ(animator->GetInteger("Hp"), 3);
  harness.Step(1);
  EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, ReEnablingStartsOverAtTheEntryStateKeepingParameters) {
  animator->SetBool("Run", true);
  harness.Step(4);
  ASSERT_EQ(State(), "Run");
  animator->gameObject().SetActive(false);
  animator->gameObject().SetActive(true);
  // No step has run since the object was switched back on, so the return to the entry state
  // happens within SetActive itself.
  EXPECT_EQ(State(), "Idle");
  EXPECT_EQ(animator->NormalizedTime(), 0.0f);
  EXPECT_TRUE(animator->GetBool("Run"));
}

TEST_F(AnimatorTest, RegisteredFieldsSetUpAnAnimatorFromData) {
  ComponentRegistry& registry = ComponentRegistry::Global();
  // AddTo finds component types by name, so Animator must be registered first.
  Animator::Register(registry);
  GameObject* enemy = engine.CreateObject("enemy");
  std::string error;
  Component* component = registry.AddTo(*enemy, "Animator", &error);
  ASSERT_NE(component, nullptr) << error;
  ASSERT_TRUE(registry.SetField(*component, "controller", std::string("Animations/HeroRed"), &error)) << error;
  ASSERT_TRUE(registry.SetField(*component, "speed", 2, &error)) << error;
  // The cast is valid because AddTo created the component under the name Animator.
  auto& enemyAnimator = static_cast<Animator&>(*component);
  // A frame lasts 0.2 s here, so 0.3 s falls in frame 1. If the speed field were not applied, 0.15
  // s would still show frame 0.
  harness.Step(1 + 8);  // Idle: 2 frames at 5 a second; 0.3 s at speed 2
  EXPECT_EQ(enemyAnimator.Controller()->path, "Animations/HeroRed");
  EXPECT_EQ(enemyAnimator.CurrentStateName(), "Idle");
  EXPECT_EQ(enemyAnimator.CurrentFrameIndex(), 1);
}

}  // namespace
}  // namespace engine
