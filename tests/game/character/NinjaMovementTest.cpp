// The ninja's steering, jumps, slides and ropes on the test maps, with the template's body.
#include <cmath>
#include <cstdio>

#include "engine/animation/Animator.h"
#include "tests/game/character/NinjaFixture.h"

namespace game::testing {
namespace {

using engine::Key;

class NinjaMovementTest : public NinjaTest {
 protected:
  void SetUp() override { LoadMap("Flat"); }
};

// The body settings of the template against the fixed forces: how high a jump goes, how fast
// a run reaches the speed limit, how far a slide carries. The figures are printed for the docs.
TEST_F(NinjaMovementTest, TemplateBodyGivesTheIntendedJumpRunAndSlide) {
  Ninja& ninja = Spawn(3.0f);
  const float standHeight = ninja.standSize.y;
  EXPECT_NEAR(Bottom(ninja), FLOOR, 0.02f) << "the ninja rests on the floor";

  // Jump: peak of the box's bottom above the floor, and time until it lands again.
  Hold(Key::Space);
  Step();
  Release(Key::Space);
  float peak = 0.0f;
  int airSteps = 0;
  do {
    Step();
    ++airSteps;
    peak = std::max(peak, Bottom(ninja) - FLOOR);
  } while (ninja.IsJumping() && airSteps < 200);
  EXPECT_GT(peak, 1.8f * standHeight) << "a jump clears about two ninja heights";
  EXPECT_LT(peak, 2.4f * standHeight);
  StepSeconds(0.3f);

  // Run: time until the speed limit, and the top speed while holding.
  Hold(Key::Right);
  int runSteps = 0;
  while (Velocity(ninja).x < 2.9f && runSteps < 100) {
    Step();
    ++runSteps;
  }
  float topSpeed = 0.0f;
  for (int i = 0; i < 50; ++i) {
    Step();
    topSpeed = std::max(topSpeed, Velocity(ninja).x);
  }
  EXPECT_LE(runSteps * STEP, 0.3f) << "a run reaches the speed limit quickly";
  EXPECT_LT(topSpeed, Ninja::SPEED_LIMIT + Ninja::Force * STEP + 0.01f);
  Release(Key::Right);
  int stopSteps = 0;
  Step();
  while (std::fabs(Velocity(ninja).x) > 0.01f && stopSteps < 100) {
    Step();
    ++stopSteps;
  }

  // Slide out of a run: distance until the slide ends, steering held.
  Hold(Key::Right);
  StepSeconds(0.5f);
  const float start = ninja.transform().Position().x;
  Hold(Key::Down);
  Step();
  Release(Key::Down);
  ASSERT_TRUE(ninja.IsSliding());
  int slideSteps = 0;
  while (ninja.IsSliding() && slideSteps < 100) {
    Step();
    ++slideSteps;
  }
  Release(Key::Right);
  const float slide = ninja.transform().Position().x - start;
  EXPECT_GT(slide, 1.2f) << "a slide out of a run carries further than the run would";
  std::printf(
      "[figures] jump peak %.2f units (%.2f heights), air %.2f s; speed 3 after %.2f s, top %.2f; "
      "stop from top in %.2f s; running slide %.2f units in %.2f s\n",
      peak, peak / standHeight, airSteps * STEP, runSteps * STEP, topSpeed, stopSteps * STEP, slide, slideSteps * STEP);
}

// Holding jump jumps again as soon as both the cool-down and the ground test allow it: a short
// hop lands well before 0.4 s, so the next jump waits for the cool-down.
TEST_F(NinjaMovementTest, HeldJumpRepeatsAfterTheCoolDown) {
  Ninja& ninja = Spawn(3.0f);
  ninja.SetJump(3.0f);  // a hop of a few centimetres
  const int hops = Plays("Jump");
  Hold(Key::Space);
  int steps = 0;
  bool landedEarly = false;
  while (Plays("Jump") == hops && steps < 100) {
    Step();
    ++steps;
    if (!ninja.IsJumping() && steps * STEP < Ninja::JUMP_COOL_TIME) landedEarly = true;
  }
  EXPECT_TRUE(landedEarly) << "the ground test clears the flag before the cool-down is over";
  EXPECT_NEAR(steps * STEP, Ninja::JUMP_COOL_TIME, STEP / 2) << "the next jump comes with the cool-down";
  EXPECT_TRUE(ninja.IsJumping());
  EXPECT_NEAR(ninja.jumpTimer, Ninja::JUMP_COOL_TIME, 1e-6f);
}

// Jump() on the ground is refused while the body moves up or down faster than 0.02, unless
// the ninja slides or stands on a log.
TEST_F(NinjaMovementTest, VerticalSpeedBlocksAJumpUnlessSlidingOrOnALog) {
  Ninja& ninja = Spawn(3.0f);
  struct Case {
    float vy;
    bool sliding, onLog, jumps;
  } cases[] = {
      {-0.5f, false, false, false}, {0.5f, false, false, false},  {0.03f, false, false, false},
      {0.02f, false, false, true},  {-0.02f, false, false, true}, {-0.5f, true, false, true},
      {0.5f, false, true, true},
  };
  for (const Case& c : cases) {
    ninja.jumpTimer = 0.0f;
    ninja.GetAnimator()->SetBool("IsJumping", false);
    ninja.GetAnimator()->SetBool("IsSliding", c.sliding);
    ninja.isOnLog = c.onLog;
    ninja.Body()->SetVelocity({0.0f, c.vy});
    ninja.Jump();
    EXPECT_EQ(ninja.IsJumping(), c.jumps) << "vy " << c.vy << " sliding " << c.sliding << " log " << c.onLog;
    EXPECT_EQ(ninja.jumpTimer > 0.0f, c.jumps);
  }
}

// On a rope, a held jump lets go 0.2 s after the grab with 90 % of the jump's impulse.
TEST_F(NinjaMovementTest, RopeJumpComesAfterTheRopeCoolDownWithNinetyPercent) {
  Ninja& ninja = Spawn(3.0f);
  FakeRope rope;
  ninja.GetOnRope(rope);
  EXPECT_TRUE(ninja.IsRope());
  EXPECT_TRUE(ninja.IsJumping());
  EXPECT_FLOAT_EQ(ninja.jumpTimer, Ninja::ROPE_COOL_TIME);
  Hold(Key::Space);
  int steps = 0;
  float vy = 0.0f;
  while (rope.destroyed == 0 && steps < 50) {
    Step();
    ++steps;
    vy = Velocity(ninja).y;
  }
  EXPECT_NEAR(steps * STEP, Ninja::ROPE_COOL_TIME + STEP, STEP / 2)
      << "the first step after the 0.2 s cool-down has run out";
  EXPECT_FALSE(ninja.IsRope());
  EXPECT_EQ(ninja.rope, nullptr);
  const float gravityStep = 9.81f * ninja.Body()->GravityScale() * STEP;
  EXPECT_NEAR(vy + gravityStep, Ninja::JumpForce * 0.9f / ninja.Body()->Mass(), 0.05f);
  EXPECT_NEAR(ninja.jumpTimer, Ninja::JUMP_COOL_TIME, 1e-6f) << "one jump only, not a second full one";
}

// A rope that lets go on its own leaves "IsRope" set; the slide control then only clears it.
TEST_F(NinjaMovementTest, RopeReleasedByItselfKeepsTheFlagUntilSlidePressed) {
  Ninja& ninja = Spawn(3.0f);
  FakeRope rope;
  ninja.GetOnRope(rope);
  ninja.ReleasedByRope();
  EXPECT_EQ(ninja.rope, nullptr);
  EXPECT_TRUE(ninja.IsRope());
  Hold(Key::Down);
  Step();
  EXPECT_FALSE(ninja.IsRope());
  EXPECT_FALSE(ninja.IsSliding()) << "that press only lets go";
  EXPECT_EQ(rope.destroyed, 0) << "a released rope is not asked again";
}

// Steering only pushes while the speed in that direction is under 3; a refused step changes
// nothing, not even the facing.
TEST_F(NinjaMovementTest, SteeringIsIgnoredAtTheSpeedLimit) {
  Ninja& ninja = Spawn(3.0f);
  ninja.Body()->SetGravityScale(0.0f);  // no floor friction in the way
  ninja.transform().SetPosition({3.0f, 4.0f, 0.0f});
  struct Case {
    float vx, direction;
    bool pushes;
    bool facesLeftAfter;
  } cases[] = {{2.9f, 1.0f, true, false},  {3.0f, 1.0f, false, true},    {-3.0f, 1.0f, true, false},
               {-2.9f, -1.0f, true, true}, {-3.0f, -1.0f, false, false}, {3.5f, -1.0f, true, true}};
  for (const Case& c : cases) {
    // Start facing away from the push, so both a missed turn and a wrong one show.
    ninja.Renderer()->flipX = c.pushes ? !c.facesLeftAfter : c.facesLeftAfter;
    ninja.Body()->SetVelocity({c.vx, 0.0f});
    ninja.Move(c.direction);
    Step();
    const float change = Velocity(ninja).x - c.vx;
    if (c.pushes) {
      EXPECT_NEAR(change, Ninja::Force * c.direction * STEP, 0.01f) << "vx " << c.vx << " dir " << c.direction;
    } else {
      EXPECT_NEAR(change, 0.0f, 0.01f) << "vx " << c.vx << " dir " << c.direction;
    }
    EXPECT_EQ(ninja.FacingLeft(), c.facesLeftAfter) << "vx " << c.vx << " dir " << c.direction;
  }
}

// Outside sliding zones a slide ends just after 0.5 s and restores the standing box.
TEST_F(NinjaMovementTest, SlideEndsJustAfterHalfASecond) {
  Ninja& ninja = Spawn(3.0f);
  const engine::Vec2 stand = ninja.Box()->size;
  EXPECT_NEAR(ninja.slideSize.x, stand.x / 0.6f, 1e-5f);
  EXPECT_NEAR(ninja.slideSize.y, stand.y * 0.6f, 1e-5f);
  Hold(Key::Down);
  Step();
  Release(Key::Down);
  ASSERT_TRUE(ninja.IsSliding());
  EXPECT_EQ(ninja.Box()->size, ninja.slideSize);
  EXPECT_EQ(Plays("Slide"), 1);
  int steps = 0;
  while (ninja.IsSliding() && steps < 100) {
    Step();
    ++steps;
  }
  EXPECT_GE(steps * STEP, Ninja::SLIDING_TIME - 1e-4f);
  EXPECT_LE(steps * STEP, Ninja::SLIDING_TIME + 2 * STEP + 1e-4f);
  EXPECT_EQ(ninja.Box()->size, stand);
  EXPECT_EQ(ninja.slideTimer, 0.0f);
}

// A slide that starts in the air or while sliding does nothing.
TEST_F(NinjaMovementTest, NoSlideWhileJumping) {
  Ninja& ninja = Spawn(3.0f);
  ninja.SetJump(Ninja::JumpForce);
  Step();
  ninja.Slide();
  EXPECT_FALSE(ninja.IsSliding());
  EXPECT_EQ(Plays("Slide"), 0);
}

class NinjaSlidingZoneTest : public NinjaTest {
 protected:
  void SetUp() override { LoadMap("SlidingZone"); }
};

// Running into the zone (12..18) starts a slide by itself; it lasts as long as the ninja is in
// the zone, jumping there does nothing, and it ends at the first step after leaving.
TEST_F(NinjaSlidingZoneTest, SlideLastsThroughTheZoneAndEndsAfterIt) {
  Ninja& ninja = Spawn(10.0f);
  Hold(Key::Right);
  int steps = 0;
  while (!ninja.isInSlidingZone && steps < 200) {
    Step();
    ++steps;
  }
  ASSERT_TRUE(ninja.isInSlidingZone);
  Step(2);  // the stay check comes with the next contact update
  ASSERT_TRUE(ninja.IsSliding());
  Hold(Key::Space);
  const int jumps = Plays("Jump");
  int inZone = 0;
  while (ninja.isInSlidingZone && inZone < 500) {
    EXPECT_TRUE(ninja.IsSliding()) << "after " << inZone * STEP << " s in the zone";
    Step();
    ++inZone;
  }
  EXPECT_GT(inZone * STEP, Ninja::SLIDING_TIME) << "longer than a slide outside";
  EXPECT_EQ(Plays("Jump"), jumps) << "no jump inside the zone";
  Release(Key::Space);
  EXPECT_GT(ninja.transform().Position().x, 17.5f);
  Step();
  EXPECT_FALSE(ninja.IsSliding()) << "the first step after leaving ends it";
  EXPECT_EQ(ninja.Box()->size, ninja.standSize);
}

}  // namespace
}  // namespace game::testing
