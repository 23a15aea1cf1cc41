/*
 * Tests the spatial queries of the physics world against a small fixed scene: a box on either side
 * of the origin, a circle above and a trigger box below. Most checks place a probe just inside or
 * just outside a known edge, so the expected result follows from the shapes' sizes. Later tests
 * add their own polygon, edge and mirrored shapes well away from that scene. No test steps the
 * harness, so queries have to see new and changed colliders without a physics step.
 */
#include <gmock/gmock.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class QueryTest : public PhysicsTest {
 protected:
  static constexpr int WALL = 12;
  BoxCollider2D* left = nullptr;
  BoxCollider2D* right = nullptr;
  CircleCollider2D* ball = nullptr;
  BoxCollider2D* zone = nullptr;

  // The order of creation matters: the tests with several hits expect left, right, ball, zone in
  // that order.
  void SetUp() override {
    PhysicsTest::SetUp();
    left = StaticBox("left", {-2.0f, 0.0f}, {1.0f, 1.0f});
    right = StaticBox("right", {2.0f, 0.0f}, {1.0f, 1.0f}, WALL);
    ball = Object("ball", {0.0f, 3.0f})->AddComponent<CircleCollider2D>();
    ball->radius = 0.5f;
    zone = StaticBox("zone", {0.0f, -3.0f}, {2.0f, 2.0f});
    zone->SetTrigger(true);
  }
};

TEST_F(QueryTest, OverlapsFindShapesByAreaWithLayerMasksAndTriggers) {
  EXPECT_EQ(world.OverlapPoint({-2.2f, 0.3f}), left);
  EXPECT_EQ(world.OverlapPoint({0.0f, 0.0f}), nullptr);
  // The ball's lowest point is at y = 3 - 0.5 = 2.5. A radius of 0.35 reaches up to 2.55 and
  // touches it, while 0.25 stops at 2.45.
  EXPECT_EQ(world.OverlapCircle({0.0f, 2.2f}, 0.35f), ball);
  EXPECT_EQ(world.OverlapCircle({0.0f, 2.2f}, 0.25f), nullptr);
  EXPECT_THAT(world.OverlapBoxAll({0.0f, 0.0f}, {5.0f, 0.5f}, 0.0f), ElementsAre(left, right));
  EXPECT_THAT(world.OverlapBoxAll({0.0f, 0.0f}, {5.0f, 0.5f}, 0.0f, 1u << WALL), ElementsAre(right));
  // A thin box turned 90 degrees reaches up to the ball but no longer sideways.
  EXPECT_THAT(world.OverlapBoxAll({0.0f, 1.0f}, {5.0f, 0.2f}, 90.0f), ElementsAre(ball));
  EXPECT_EQ(world.OverlapArea({-3.0f, -1.0f}, {-1.6f, 1.0f}), left);
  EXPECT_THAT(world.OverlapAreaAll({-10.0f, -10.0f}, {10.0f, 10.0f}), ElementsAre(left, right, ball, zone));

  EXPECT_EQ(world.OverlapPoint({0.0f, -3.0f}), zone);
  world.queriesHitTriggers = false;
  EXPECT_EQ(world.OverlapPoint({0.0f, -3.0f}), nullptr);
}

TEST_F(QueryTest, QueriesSeeObjectsMovedThisFrame) {
  left->transform().SetPosition({5.0f, 5.0f, 0.0f});
  EXPECT_EQ(world.OverlapPoint({5.0f, 5.0f}), left);
  EXPECT_EQ(world.OverlapPoint({-2.0f, 0.0f}), nullptr);
  // Four units wide around x = 5, the box now ends at 7 and covers 6.8; at its old width of 1 it
  // ended at 5.5.
  left->SetSize({4.0f, 1.0f});
  EXPECT_EQ(world.OverlapPoint({6.8f, 5.0f}), left);
}

TEST_F(QueryTest, ClosestPointBoundsAndRaycast) {
  const Vec2 closest = left->ClosestPoint({-2.0f, 3.0f});
  EXPECT_NEAR(closest.x, -2.0f, 1e-3f);
  EXPECT_NEAR(closest.y, 0.5f, 0.02f);  // the top edge (plus Box2D's thin skin)
  EXPECT_EQ(left->ClosestPoint({-2.1f, 0.1f}), Vec2(-2.1f, 0.1f)) << "a point inside is its own closest point";

  const Bounds2D bounds = right->Bounds();
  EXPECT_NEAR(bounds.min.x, 1.5f, 0.02f);
  EXPECT_NEAR(bounds.max.y, 0.5f, 0.02f);

  const RaycastHit2D hit = world.Raycast({-5.0f, 0.0f}, {1.0f, 0.0f}, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, left);
  EXPECT_NEAR(hit.point.x, -2.5f, 0.02f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
  // The ray starts at -5 and meets the left box's near side at -2.5. The last ray below is 2 long,
  // so it ends at -3, short of that side.
  EXPECT_NEAR(hit.distance, 2.5f, 0.02f);
  // The mask leaves out the nearer box, so the ray passes it and reports the one behind.
  EXPECT_EQ(world.Raycast({-5.0f, 0.0f}, {1.0f, 0.0f}, 20.0f, 1u << WALL).collider, right);
  EXPECT_FALSE(world.Raycast({-5.0f, 0.0f}, {1.0f, 0.0f}, 2.0f));
}

TEST_F(QueryTest, PolygonAndEdgeShapesIncludingConcaveOnes) {
  // An L-shaped (concave) outline: the notch is empty.
  auto* l = Object("L", {10.0f, 0.0f})->AddComponent<PolygonCollider2D>();
  l->SetPoints({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});
  EXPECT_EQ(world.OverlapPoint({10.5f, 2.5f}), l);
  EXPECT_EQ(world.OverlapPoint({12.5f, 0.5f}), l);
  // This is (2, 2) in the outline's own coordinates, where a convex hull would have covered it.
  EXPECT_EQ(world.OverlapPoint({12.0f, 2.0f}), nullptr);

  auto* floor = Object("floor", {0.0f, -10.0f})->AddComponent<EdgeCollider2D>();
  floor->SetPoints({{-5, 0}, {0, -1}, {5, 0}});
  const RaycastHit2D hit = world.Raycast({0.0f, -5.0f}, {0.0f, -1.0f}, 10.0f);
  EXPECT_EQ(hit.collider, floor);
  // The middle vertex lies 1 below the object's origin at y = -10, hence -11.
  EXPECT_NEAR(hit.point.y, -11.0f, 0.02f);

  // Degenerate outlines build nothing and break nothing.
  auto* broken = Object("broken", {20.0f, 0.0f})->AddComponent<PolygonCollider2D>();
  // The three points are on one line and enclose no area.
  broken->SetPoints({{0, 0}, {1, 1}, {2, 2}});
  EXPECT_EQ(world.OverlapPoint({21.0f, 1.0f}), nullptr);
  EXPECT_TRUE(broken->Fixtures().empty());
}

TEST_F(QueryTest, MirroredAndScaledObjectsScaleTheirShapes) {
  GameObject* flipped = Object("flipped", {0.0f, 10.0f});
  flipped->transform().SetLocalScale({-2.0f, 1.0f});
  auto* box = flipped->AddComponent<BoxCollider2D>();
  box->size = {1.0f, 1.0f};
  box->offset = {1.0f, 0.0f};
  // The centre moves to 1 * -2 = -2 and the width becomes 2, so the box spans x from -3 to -1. Its
  // size stays positive although the scale is negative.
  EXPECT_EQ(world.OverlapPoint({-2.0f, 10.0f}), box) << "offset mirrored and doubled";
  EXPECT_EQ(world.OverlapPoint({2.0f, 10.0f}), nullptr);
  EXPECT_NEAR(box->Bounds().Size().x, 2.0f, 0.05f);
}

}  // namespace
}  // namespace engine::testing
