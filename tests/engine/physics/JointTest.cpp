#include "engine/physics/Joint2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

TEST_F(PhysicsTest, HingeMotorTurnsAtItsSpeedWithinItsLimits) {
  world.SetGravity({0.0f, 0.0f});
  Rigidbody2D* blade = DynamicBox("blade", {0.0f, 0.0f}, {3.0f, 0.2f});
  auto* hinge = blade->gameObject().AddComponent<HingeJoint2D>();
  hinge->SetMotor(true, 90.0f, 1000.0f);
  harness.Step(26);  // the joint is made in the first step, then half a second of turning
  EXPECT_NEAR(blade->AngularVelocity(), 90.0f, 1.0f);
  EXPECT_NEAR(blade->Position().x, 0.0f, 1e-3f) << "pinned at its centre";

  hinge->SetLimits(true, -30.0f, 30.0f);
  harness.Step(100);
  // The motor presses against the upper limit; the solver lets it give by a degree or two.
  EXPECT_NEAR(blade->transform().Rotation(), 30.0f, 2.5f);
  EXPECT_NEAR(hinge->JointAngle(), 30.0f, 2.5f);
}

TEST_F(PhysicsTest, PendulumOnAHingeSwingsAroundItsPin) {
  Rigidbody2D* bob = DynamicBox("bob", {2.0f, 0.0f}, {0.5f, 0.5f});
  auto* hinge = bob->gameObject().AddComponent<HingeJoint2D>();
  hinge->anchor = {-2.0f, 0.0f};  // the pin, 2 units to the left, fixed to the world
  harness.Step(120);
  const Vec2 p = bob->Position();
  EXPECT_NEAR((p - Vec2{0.0f, 0.0f}).Length(), 2.0f, 0.02f);
  EXPECT_TRUE(hinge->IsConnected());
}

TEST_F(PhysicsTest, DistanceAndFixedJointsHoldBodiesTogetherUntilRemoved) {
  Rigidbody2D* anchor = DynamicBox("anchor", {0.0f, 5.0f}, {0.5f, 0.5f});
  anchor->SetType(BodyType::Static);
  Rigidbody2D* hanging = DynamicBox("hanging", {0.0f, 3.0f}, {0.5f, 0.5f});
  auto* rope = hanging->gameObject().AddComponent<DistanceJoint2D>();
  rope->connectedBody = anchor;
  Rigidbody2D* welded = DynamicBox("welded", {1.0f, 3.0f}, {0.5f, 0.5f});
  auto* weld = welded->gameObject().AddComponent<FixedJoint2D>();
  weld->connectedBody = hanging;
  harness.Step(100);
  EXPECT_NEAR(rope->distance, 2.0f, 1e-4f);
  EXPECT_NEAR((hanging->Position() - anchor->Position()).Length(), 2.0f, 0.05f);
  EXPECT_NEAR((welded->Position() - hanging->Position()).Length(), 1.0f, 0.05f);

  rope->SetEnabled(false);
  EXPECT_FALSE(rope->IsConnected());
  harness.Step(30);
  EXPECT_LT(hanging->Position().y, 2.0f) << "free to fall";

  // Destroying the connected body breaks the weld without dangling.
  Destroy(&hanging->gameObject());
  harness.Step(2);
  EXPECT_FALSE(weld->IsConnected());
  harness.Step(2);
}

TEST_F(PhysicsTest, FixedJointWithAGivenConnectedAnchorHoldsThatPointOnItsAnchor) {
  world.SetGravity({0.0f, 0.0f});
  Rigidbody2D* holder = DynamicBox("holder", {0.0f, 0.0f}, {0.5f, 0.5f});
  holder->SetType(BodyType::Static);
  Rigidbody2D* held = DynamicBox("held", {0.3f, -1.2f}, {0.5f, 0.5f});
  auto* weld = holder->gameObject().AddComponent<FixedJoint2D>();
  weld->autoConfigureConnectedAnchor = false;
  weld->connectedBody = held;
  weld->connectedAnchor = {0.0f, 0.1f};  // a point of the held body, 0.1 above its centre
  harness.Step(120);
  ASSERT_TRUE(weld->IsConnected());
  EXPECT_NEAR(held->Position().x, 0.0f, 0.02f);
  EXPECT_NEAR(held->Position().y, -0.1f, 0.02f) << "its (0, 0.1) sits on the holder's anchor";
}

TEST_F(PhysicsTest, RopeOfSegmentsHangsFromItsTop) {
  GameObject* rope = BuildRope(engine, {0.0f, 10.0f}, 8, 0.5f, 0.1f);
  ASSERT_EQ(rope->transform().ChildCount(), 8u);
  // A push at the bottom swings the rope; it stays hung from the top, about 4 units long.
  auto* bottom = rope->transform().GetChild(7)->gameObject().GetComponent<Rigidbody2D>();
  bottom->AddForce({2.0f, 0.0f}, ForceMode2D::Impulse);
  harness.Step(200);
  for (std::size_t i = 0; i < 8; ++i) {
    auto* segment = rope->transform().GetChild(i)->gameObject().GetComponent<HingeJoint2D>();
    ASSERT_TRUE(segment->IsConnected()) << "segment " << i;
  }
  const Vec2 end = bottom->Position();
  EXPECT_LT((end - Vec2{0.0f, 10.0f}).Length(), 4.1f);
  EXPECT_GT((end - Vec2{0.0f, 10.0f}).Length(), 3.0f);
}

}  // namespace
}  // namespace engine::testing
