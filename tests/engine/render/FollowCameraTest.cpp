/*
 * Steps the engine with a follow camera attached to the world's camera and checks where the view
 * centre lands: on the target, held inside a confining outline, or trailing behind under damping.
 * Each test moves the target first, then steps the harness, then reads the camera.
 */
#include "engine/render/FollowCamera.h"
#include "tests/engine/render/WorldFixture.h"

namespace engine::testing {
namespace {

class FollowCameraTest : public WorldTest {
 protected:
  FollowCameraTest() {
    follow = camera->gameObject().AddComponent<FollowCamera>();
    target = E().CreateObject("Target");
    follow->target = target;
    follow->orthographicSize = 2.0f;  // the view is 4 x 4 units (square screen)
  }
  Vec2 CameraAt() const { return camera->transform().Position().XY(); }
  FollowCamera* follow;
  GameObject* target;
};

TEST_F(FollowCameraTest, ItFollowsTheTargetAndGivesTheCameraItsSize) {
  target->transform().SetPosition({7.0f, -3.0f, 0.0f});
  harness.Step();
  EXPECT_TRUE(NearlyEqual(CameraAt(), {7.0f, -3.0f}));
  EXPECT_FLOAT_EQ(camera->orthographicSize, 2.0f);
  // The target lies at z 0, so -10 shows that following leaves the camera's depth alone.
  EXPECT_FLOAT_EQ(camera->transform().Position().z, -10.0f);
}

TEST_F(FollowCameraTest, TheViewStaysInsideTheConfiningBounds) {
  follow->SetConfiner({{0.0f, 0.0f}, {20.0f, 0.0f}, {20.0f, 10.0f}, {0.0f, 10.0f}});
  struct Case {
    Vec2 target, camera;
  };
  // Half the view is 2 units, so the centre may range over x 2..18 and y 2..8; (25, -4) clamps to
  // (18, 2).
  const Case cases[] = {{{10.0f, 5.0f}, {10.0f, 5.0f}},   // well inside
                        {{0.5f, 5.0f}, {2.0f, 5.0f}},     // near the left edge
                        {{25.0f, -4.0f}, {18.0f, 2.0f}},  // beyond a corner
                        {{19.0f, 9.5f}, {18.0f, 8.0f}}};
  for (const Case& c : cases) {
    target->transform().SetPosition({c.target.x, c.target.y, 0.0f});
    harness.Step();
    EXPECT_TRUE(NearlyEqual(CameraAt(), c.camera)) << c.target.x << "," << c.target.y;
  }
  // Bounds narrower than the view: centred on them along that axis.
  follow->SetConfiner({{0.0f, 0.0f}, {3.0f, 0.0f}, {3.0f, 10.0f}, {0.0f, 10.0f}});
  // Width 3 cannot hold the 4-unit view, so x rests at 1.5, while y still follows to 5.
  target->transform().SetPosition({30.0f, 5.0f, 0.0f});
  harness.Step();
  EXPECT_TRUE(NearlyEqual(CameraAt(), {1.5f, 5.0f}));
}

TEST_F(FollowCameraTest, DampingClosesTheGapGradually) {
  follow->damping = 0.5f;
  target->transform().SetPosition({10.0f, 0.0f, 0.0f});
  harness.Step();
  // Strictly between 0 and 10: the camera has moved, but has not snapped to the target.
  const float first = CameraAt().x;
  EXPECT_GT(first, 0.0f);
  EXPECT_LT(first, 10.0f);
  harness.StepSeconds(2.0f);
  EXPECT_NEAR(CameraAt().x, 10.0f, 0.01f);
}

}  // namespace
}  // namespace engine::testing
