#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level_objects/DynamicBlade.h"
#include "game/level_objects/Flipper.h"
#include "game/level_objects/MoveConstantSpeed.h"
#include "game/level_objects/Pendulum.h"
#include "game/level_objects/TraceTargetY.h"
#include "tests/game/level_objects/HazardFixture.h"

namespace game {
namespace {

using engine::Vec2;

class HazardMotionTest : public game::testing::HazardTest {
 protected:
  engine::Rigidbody2D* Body(engine::GameObject* object, engine::BodyType type, float gravity = 1.0f) {
    auto* body = object->AddComponent<engine::Rigidbody2D>();
    body->SetType(type);
    body->SetGravityScale(gravity);
    return body;
  }
};

TEST_F(HazardMotionTest, QuaternionZIsTheSineOfHalfTheAngleTakenWithinAHalfTurn) {
  struct Case {
    float degrees, z;
  };
  for (const Case c : {Case{0, 0}, Case{60, 0.5f}, Case{-60, -0.5f}, Case{180, 1}, Case{-180, 1}, Case{300, -0.5f},
                       Case{-300, 0.5f}, Case{420, 0.5f}, Case{540, 1}}) {
    EXPECT_NEAR(Pendulum::QuaternionZ(c.degrees), c.z, 1e-5f) << c.degrees;
  }
}

// A pendulum hanging from a hinge: with Speed 100 it would only swing to about 40 degrees on
// its own momentum; the floor carries it to its limits (60 degrees, z = 0.5), beyond which
// gravity turns it back.
TEST_F(HazardMotionTest, PendulumNeverTurnsSlowerThanItsSpeedInsideItsLimitsAndSwingsBackBeyondThem) {
  engine::GameObject* pendulum = engine.Instantiate("Test/HazardPendulum", {0.0f, 5.0f, 0.0f});
  ASSERT_NE(pendulum, nullptr);
  const Pendulum* swing = pendulum->GetComponent<Pendulum>();
  engine::Rigidbody2D* body = pendulum->GetComponent<engine::Rigidbody2D>();
  struct Sample {
    float z, w, degrees;
  };
  std::vector<Sample> samples;
  pendulum->AddComponent<game::testing::StepProbe>()->onStep = [&] {
    samples.push_back({Pendulum::QuaternionZ(body->Rotation()), body->AngularVelocity(), body->Rotation()});
  };
  Step(250);  // 5 s: several swings

  ASSERT_FALSE(samples.empty());
  EXPECT_NEAR(samples.front().w, swing->Speed, 1e-3f);  // set when it starts
  float highest = 0.0f, lowest = 0.0f;
  bool turnedBackBeyondRight = false, turnedBackBeyondLeft = false;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const Sample s = samples[i];
    highest = std::max(highest, s.z);
    lowest = std::min(lowest, s.z);
    if (s.z > 0.0f && s.z < swing->RightEnd && s.w > 0.0f) {
      EXPECT_GE(s.w, swing->Speed - 1e-3f) << "step " << i;
      // and the hinge lets it turn about that fast (gravity takes a little within the step)
      if (i + 1 < samples.size() && samples[i + 1].z < swing->RightEnd) {
        EXPECT_GE((samples[i + 1].degrees - s.degrees) / FRAME, 0.9f * swing->Speed) << "step " << i;
      }
    }
    if (s.z < 0.0f && s.z > swing->LeftEnd && s.w < 0.0f) {
      EXPECT_LE(s.w, -swing->Speed + 1e-3f) << "step " << i;
    }
    if (i > 0 && s.z >= swing->RightEnd && samples[i - 1].w > 0.0f && s.w <= 0.0f) turnedBackBeyondRight = true;
    if (i > 0 && s.z <= swing->LeftEnd && samples[i - 1].w < 0.0f && s.w >= 0.0f) turnedBackBeyondLeft = true;
  }
  EXPECT_GT(highest, swing->RightEnd);
  EXPECT_LT(lowest, swing->LeftEnd);
  EXPECT_TRUE(turnedBackBeyondRight);  // beyond a limit nothing keeps it going
  EXPECT_TRUE(turnedBackBeyondLeft);
  EXPECT_LT(highest, 0.8f);  // and it is not pushed round the pivot
}

TEST_F(HazardMotionTest, FlipperStartsTurningAtItsSpeedAndIsLeftToItsJoint) {
  engine::GameObject* object = engine.CreateObject("Flipper");
  engine::Rigidbody2D* body = Body(object, engine::BodyType::Dynamic, 0.0f);
  body->SetAngularDrag(0.0f);
  object->AddComponent<engine::BoxCollider2D>()->size = {2.0f, 0.2f};
  auto* flipper = object->AddComponent<Flipper>();
  EXPECT_EQ(flipper->speed, 1.0f);  // the default
  flipper->speed = 90.0f;
  Step();
  EXPECT_NEAR(body->AngularVelocity(), 90.0f, 1e-3f);
  body->SetAngularVelocity(10.0f);  // a motor or a hit changes it: the flipper does not insist
  Step(5);
  EXPECT_NEAR(body->AngularVelocity(), 10.0f, 1e-3f);
}

// A ninja drops from 3 units onto a blade that gravity would pull away.
TEST_F(HazardMotionTest, DynamicBladePushedDownByAFallingNinjaStaysAtItsStartMinusTheAllowance) {
  engine::GameObject* blade = Box("Blade", {0.0f, 2.0f}, {3.0f, 0.2f});
  engine::Rigidbody2D* body = Body(blade, engine::BodyType::Dynamic);
  body->SetFreezeRotation(true);
  blade->AddComponent<DynamicBlade>();
  Ninja* ninja = MakeNinja({0.0f, 5.0f});

  float lowest = 2.0f;
  for (int frame = 0; frame < 200; ++frame) {  // 4 s: the fall, the landing, resting on it
    Step();
    lowest = std::min(lowest, body->Position().y);
  }
  EXPECT_NEAR(blade->GetComponent<DynamicBlade>()->minY, 1.95f, 1e-5f);
  EXPECT_NEAR(lowest, 1.95f, 1e-4f);
  EXPECT_NEAR(body->Position().y, 1.95f, 1e-4f);
  EXPECT_GE(body->Velocity().y, 0.0f);  // no downward speed piles up at the floor
  // The ninja rests on it rather than sinking with it or being thrown off.
  EXPECT_NEAR(ninja->Body()->Position().y, 1.95f + 0.1f + 0.5f, 0.05f);
  const float resting = ninja->Body()->Position().y;
  Step(50);
  EXPECT_NEAR(ninja->Body()->Position().y, resting, 1e-3f);

  body->AddForce({0.0f, 5.0f}, engine::ForceMode2D::Impulse);  // it may still be pushed up
  Step(3);
  EXPECT_GT(body->Position().y, 2.0f);
}

TEST_F(HazardMotionTest, MoveConstantSpeedGivesItsBodyTheVelocityAtEveryStep) {
  engine::GameObject* object = Box("Mover", {0.0f, 3.0f}, {1.0f, 0.2f});
  engine::Rigidbody2D* body = Body(object, engine::BodyType::Dynamic, 0.0f);
  object->AddComponent<MoveConstantSpeed>()->Velocity = {1.5f, -0.5f};
  for (int frame = 0; frame < 50; ++frame) {
    Step();
    body->SetVelocity({});  // whatever stopped it in between
  }
  EXPECT_NEAR(body->Position().x, 1.5f, 1e-3f);
  EXPECT_NEAR(body->Position().y, 2.5f, 1e-3f);
}

TEST_F(HazardMotionTest, TraceTargetYFollowsTheTargetsHeightOnlyAndFindsItByPath) {
  engine::GameObject* stage = engine.CreateObject("Stage");
  engine::GameObject* lift = engine.CreateObject("Lift", &stage->transform());
  lift->transform().SetPosition({8.0f, 1.0f, 0.0f});
  engine::GameObject* follower = engine.CreateObject("Follower", &stage->transform());
  follower->transform().SetPosition({2.0f, 4.0f, 3.0f});
  follower->SetActive(false);  // the path is read when it wakes, as data sets it
  follower->AddComponent<TraceTargetY>()->TargetPath = "Lift";
  follower->SetActive(true);
  ASSERT_EQ(follower->GetComponent<TraceTargetY>()->Target.Get(), lift);

  for (const float height : {1.0f, 2.5f, -3.0f}) {
    lift->transform().SetPosition({8.0f, height, 0.0f});
    Step();
    EXPECT_EQ(follower->transform().Position().x, 2.0f);
    EXPECT_EQ(follower->transform().Position().y, height);
    EXPECT_EQ(follower->transform().Position().z, 3.0f);
  }

  engine::GameObject* lost = engine.CreateObject("Lost", &stage->transform());
  lost->SetActive(false);
  lost->AddComponent<TraceTargetY>()->TargetPath = "Nowhere/Lift";
  lost->SetActive(true);
  Step();
  EXPECT_EQ(ErrorsContaining("TraceTargetY on 'Lost': no target at 'Nowhere/Lift'"), 1u);
  EXPECT_EQ(lost->transform().Position().y, 0.0f);
}

}  // namespace
}  // namespace game
