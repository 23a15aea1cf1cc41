/*
 * Checks how rigid bodies move under forces, type changes, direct moves and sleep, mostly by
 * stepping the harness and comparing the result with simple arithmetic. One harness step is one
 * fixed physics step of 0.02 s, so 50 steps make one second. Changes made through a body or its
 * transform between steps are picked up by the next step, which then writes the new placement back
 * to the transform.
 */
#include "engine/physics/Joint2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

TEST_F(PhysicsTest, ImpulseChangesVelocityByImpulseOverMassAndForceIntegratesOverTime) {
  world.SetGravity({0.0f, 0.0f});
  Rigidbody2D* body = DynamicBox("puck", {0.0f, 0.0f}, {1.0f, 1.0f});
  body->SetMass(2.0f);
  // An impulse acts at once: 4 divided by mass 2 gives a speed of 2.
  body->AddForce({4.0f, 0.0f}, ForceMode2D::Impulse);
  harness.Step(1);
  EXPECT_NEAR(body->Velocity().x, 2.0f, 1e-4f);
  // Clears the speed from the impulse, so the second half starts from rest.
  body->SetVelocity({0.0f, 0.0f});
  for (int i = 0; i < 50; ++i) {  // a force of 4 N for one second
    // A force lasts for one step and has to be added again each time. Over one second it gives 4 /
    // 2 * 1 = 2, the same speed as the impulse.
    body->AddForce({4.0f, 0.0f});
    harness.Step(1);
  }
  EXPECT_NEAR(body->Velocity().x, 2.0f, 1e-3f);
  EXPECT_NEAR(body->Mass(), 2.0f, 1e-5f);
}

TEST_F(PhysicsTest, GravityScaleDragAngularVelocityAndFrozenRotation) {
  Rigidbody2D* floating = DynamicBox("floating", {0.0f, 0.0f}, {1.0f, 1.0f});
  floating->SetGravityScale(0.0f);
  floating->SetAngularVelocity(90.0f);
  Rigidbody2D* frozen = DynamicBox("frozen", {5.0f, 0.0f}, {1.0f, 1.0f});
  frozen->SetGravityScale(0.0f);
  frozen->SetFreezeRotation(true);
  frozen->AddTorque(50.0f, ForceMode2D::Impulse);
  // Without drag the spin stays at 90 degrees per second, so the angle after one second can be
  // predicted.
  floating->SetAngularDrag(0.0f);
  harness.Step(50);
  EXPECT_NEAR(floating->Position().y, 0.0f, 1e-5f);
  EXPECT_NEAR(floating->AngularVelocity(), 90.0f, 1e-2f);
  EXPECT_NEAR(floating->transform().Rotation(), 90.0f, 0.5f) << "degrees per second, one second";
  EXPECT_FLOAT_EQ(frozen->transform().Rotation(), 0.0f);
}

TEST_F(PhysicsTest, BodyTypeSwitchesAtRunTime) {
  Rigidbody2D* body = DynamicBox("crate", {0.0f, 5.0f}, {1.0f, 1.0f});
  body->SetType(BodyType::Static);
  harness.Step(30);
  EXPECT_FLOAT_EQ(body->Position().y, 5.0f);
  body->SetType(BodyType::Dynamic);
  harness.Step(30);
  // Thirty steps are 0.6 s, enough to fall more than one unit from rest.
  EXPECT_LT(body->Position().y, 4.0f);
  body->SetType(BodyType::Kinematic);
  // Replaces the whole velocity, including the speed gained in the fall, which would otherwise
  // carry the body on downwards.
  body->SetVelocity({1.0f, 0.0f});
  const float y = body->Position().y;
  harness.Step(50);
  EXPECT_NEAR(body->Position().y, y, 1e-4f) << "kinematic bodies ignore gravity";
  EXPECT_NEAR(body->Position().x, 1.0f, 1e-3f);
}

TEST_F(PhysicsTest, KinematicMovePositionArrivesInOneStepAndCarriesWhatRestsOnIt) {
  Rigidbody2D* platform = DynamicBox("MovingWall", {0.0f, 0.0f}, {4.0f, 0.5f});
  platform->SetType(BodyType::Kinematic);
  Rigidbody2D* rider = DynamicBox("rider", {0.0f, 0.8f}, {0.5f, 0.5f});
  // Gives the rider time to land before the platform starts to move.
  harness.Step(30);
  for (int i = 1; i <= 100; ++i) {
    // Targets are absolute and 0.02 apart, so the platform moves at one unit per second and ends
    // at x 2. The rider may slip a little and is asked for 1.5.
    platform->MovePosition({0.02f * static_cast<float>(i), 0.0f});
    harness.Step(1);
    ASSERT_NEAR(platform->Position().x, 0.02f * static_cast<float>(i), 1e-4f);
  }
  EXPECT_NEAR(platform->Velocity().x, 0.0f, 1e-5f) << "the move's velocity lasts one step";
  EXPECT_GT(rider->Position().x, 1.5f) << "friction carried the rider along";
}

TEST_F(PhysicsTest, MovingTheTransformTeleportsTheBody) {
  Rigidbody2D* body = DynamicBox("ninja", {0.0f, 0.0f}, {1.0f, 1.0f});
  harness.Step(5);
  body->transform().SetPosition({10.0f, 10.0f, 0.0f});
  // Five steps of falling have built up speed, and moving the transform does not clear it. From
  // rest, one step of gravity stays within the 0.01 allowed below.
  body->SetVelocity({0.0f, 0.0f});
  harness.Step(1);
  EXPECT_NEAR(body->Position().x, 10.0f, 1e-4f);
  EXPECT_NEAR(body->Position().y, 10.0f, 0.01f);
  EXPECT_EQ(body->transform().Position().z, 0.0f);
}

// Game code reads what the step computed; only the drawn placement trails it (by the whole step
// here, as each 0.02 s frame ends right on a step). A teleport is drawn at its new place.
TEST_F(PhysicsTest, TheStepWritesTheTransformAndTheDrawnPlacementTrailsIt) {
  Rigidbody2D* body = DynamicBox("ninja", {0.0f, 0.0f}, {1.0f, 1.0f});
  body->SetGravityScale(0.0f);
  body->SetVelocity({5.0f, 0.0f});
  body->SetAngularVelocity(90.0f);
  harness.Step(2);
  const Vec3 before = body->transform().Position();
  const float turnedBefore = body->transform().Rotation();
  harness.Step(1);
  // A reference, so the later checks see each change to the transform.
  const Transform& transform = body->transform();
  EXPECT_EQ(transform.Position().XY(), body->Position());
  EXPECT_EQ(transform.Rotation(), body->Rotation());
  // One step at speed 5 covers 5 * 0.02 = 0.1.
  EXPECT_NEAR(transform.Position().x - before.x, 0.1f, 1e-5f);
  EXPECT_TRUE(transform.HasStepOrigin());
  EXPECT_EQ(transform.DrawnPosition(), before);
  const Affine2D drawn = transform.DrawnLocalToWorld();
  // The drawn rotation trails too: at 90 degrees per second, one step behind is 1.8 degrees.
  const Affine2D expected = Affine2D::FromTRS(before.XY(), turnedBefore, {1.0f, 1.0f});
  EXPECT_NEAR(drawn.a, expected.a, 1e-6f);
  EXPECT_NEAR(drawn.b, expected.b, 1e-6f);

  body->transform().SetPosition({10.0f, 10.0f, 0.0f});
  EXPECT_FALSE(transform.HasStepOrigin());
  EXPECT_EQ(transform.DrawnPosition(), Vec3(10.0f, 10.0f, 0.0f));
  harness.Step(1);
  EXPECT_EQ(transform.DrawnPosition(), Vec3(10.0f, 10.0f, 0.0f)) << "moves on from the new place";
  // The teleport kept the velocity, so the body has already gone 0.1 further while it is still
  // drawn at 10.
  EXPECT_NEAR(transform.Position().x, 10.1f, 1e-4f);
}

TEST_F(PhysicsTest, SleepingAndWaking) {
  StaticBox("ground", {0.0f, 0.0f}, {10.0f, 1.0f});
  Rigidbody2D* body = DynamicBox("crate", {0.0f, 1.0f}, {1.0f, 1.0f});
  harness.Step(80);
  EXPECT_TRUE(body->IsSleeping());
  body->WakeUp();
  // Waking and putting to sleep take effect at once, with no step in between.
  EXPECT_TRUE(body->IsAwake());
  body->Sleep();
  EXPECT_TRUE(body->IsSleeping());
}

TEST_F(PhysicsTest, ColliderWithoutABodyStandsStillAndFollowsItsTransform) {
  BoxCollider2D* wall = StaticBox("wall", {0.0f, 0.0f}, {1.0f, 1.0f});
  EXPECT_EQ(wall->AttachedRigidbody(), nullptr);
  wall->transform().SetPosition({3.0f, 0.0f, 0.0f});
  harness.Step(1);
  EXPECT_EQ(world.OverlapPoint({3.0f, 0.0f}), wall);
  // Given a body later, the collider rides on it.
  auto* body = wall->gameObject().AddComponent<Rigidbody2D>();
  // The collider is attached as soon as the body is added, before a step runs.
  EXPECT_EQ(wall->AttachedRigidbody(), body);
  harness.Step(10);
  EXPECT_LT(wall->transform().Position().y, 0.0f);
  Destroy(body);
  // Destroy is followed by a frame before the collider is expected to stand alone again.
  harness.Step(1);
  EXPECT_EQ(wall->AttachedRigidbody(), nullptr);
}

}  // namespace
}  // namespace engine::testing
