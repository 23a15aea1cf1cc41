/*
 * Checks how transforms combine through the hierarchy, how they are reparented and found by path,
 * and how the drawn placement differs from the real one between fixed steps. TransformTest works
 * on hierarchies without stepping the engine. StepOriginTest steps first, so that the clock stands
 * between two steps, and then sets a step origin: the placement from which drawing blends toward
 * the current one. That origin lasts until the object is moved or the next step runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/headless/HeadlessHarness.h"

namespace engine {
namespace {

class TransformTest : public ::testing::Test {
 protected:
  HeadlessHarness harness;
  Engine& engine = harness.GetEngine();
  Transform& Make(const std::string& name, Transform* parent = nullptr) {
    return engine.CreateObject(name, parent)->transform();
  }
};

TEST_F(TransformTest, WorldPlacementComposesTranslationRotationAndScale) {
  Transform& parent = Make("parent");
  parent.SetLocalPosition({10.0f, 0.0f, 1.0f});
  parent.SetLocalRotation(90.0f);
  parent.SetLocalScale({2.0f, 2.0f});
  Transform& child = Make("child", &parent);
  child.SetLocalPosition({1.0f, 0.0f, 2.0f});
  child.SetLocalRotation(10.0f);

  // Scale comes first, then rotation, then translation: (1, 0) becomes (2, 0), turns by 90 degrees
  // to (0, 2) and moves to (10, 2). Depth is simply added, 1 + 2 = 3, as the scale has only x and
  // y.
  EXPECT_TRUE(NearlyEqual(child.Position(), Vec3(10.0f, 2.0f, 3.0f)));
  EXPECT_NEAR(child.Rotation(), 100.0f, 1e-4f);
  EXPECT_TRUE(NearlyEqual(child.LossyScale(), Vec2(2.0f, 2.0f)));
  EXPECT_TRUE(NearlyEqual(child.InverseTransformPoint({10.0f, 2.0f}), Vec2(0.0f, 0.0f)));
}

TEST_F(TransformTest, NegativeXScaleMirrorsChildrenAndTheirRotation) {
  Transform& parent = Make("parent");
  parent.SetLocalScale({-1.0f, 1.0f});
  Transform& child = Make("child", &parent);
  child.SetLocalPosition({2.0f, 1.0f, 0.0f});
  child.SetLocalRotation(30.0f);
  EXPECT_TRUE(NearlyEqual(child.Position(), Vec3(-2.0f, 1.0f, 0.0f)));
  // A mirrored parent reverses the sense of rotation, so 30 degrees locally is -30 in the world.
  EXPECT_NEAR(child.Rotation(), -30.0f, 1e-4f);
  EXPECT_TRUE(NearlyEqual(child.LossyScale(), Vec2(-1.0f, 1.0f)));
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacement) {
  Transform& a = Make("a");
  a.SetLocalPosition({5.0f, 5.0f, 0.0f});
  a.SetLocalRotation(45.0f);
  a.SetLocalScale({-2.0f, 1.0f});
  Transform& moving = Make("moving");
  moving.SetLocalPosition({1.0f, 2.0f, 0.0f});
  moving.SetLocalRotation(20.0f);

  // Keeping the world placement means that the local values must undo the parent's offset, turn
  // and mirrored, uneven scale.
  ASSERT_TRUE(moving.SetParent(&a));
  EXPECT_TRUE(NearlyEqual(moving.Position(), Vec3(1.0f, 2.0f, 0.0f)));
  EXPECT_NEAR(moving.Rotation(), 20.0f, 1e-3f);
  EXPECT_TRUE(NearlyEqual(moving.LossyScale(), Vec2(1.0f, 1.0f)));

  ASSERT_TRUE(moving.SetParent(nullptr));
  EXPECT_TRUE(NearlyEqual(moving.Position(), Vec3(1.0f, 2.0f, 0.0f)));
  EXPECT_NEAR(moving.Rotation(), 20.0f, 1e-3f);

  // With false the local values are kept and the world placement changes instead: local (1, 2) is
  // scaled to (-2, 2), turned by 45 degrees and moved, ending near (2.17, 5).
  ASSERT_TRUE(moving.SetParent(&a, false));
  EXPECT_TRUE(NearlyEqual(moving.LocalPosition(), Vec3(1.0f, 2.0f, 0.0f)));
}

TEST_F(TransformTest, SettingTheWorldPositionUnderAParentLandsThere) {
  Transform& parent = Make("parent");
  parent.SetLocalPosition({3.0f, -1.0f, 0.0f});
  parent.SetLocalRotation(-60.0f);
  parent.SetLocalScale({-1.5f, 0.5f});
  Transform& child = Make("child", &parent);
  // The world position has to be taken back through the parent's translation, rotation and uneven
  // mirrored scale to get the local one. The wider tolerance allows for rounding on the way there
  // and back.
  child.SetPosition({7.0f, 8.0f, -10.0f});
  child.SetRotation(33.0f);
  EXPECT_TRUE(NearlyEqual(child.Position(), Vec3(7.0f, 8.0f, -10.0f), 1e-3f));
  EXPECT_NEAR(child.Rotation(), 33.0f, 1e-3f);
}

// Frames of 0.03 s: each runs one or two 0.02 s fixed steps and leaves the clock between steps.
class StepOriginTest : public ::testing::Test {
 protected:
  HeadlessHarness harness{[] {
    HeadlessHarness::Options options;
    options.frameTime = 0.03f;
    return options;
  }()};
  Engine& engine = harness.GetEngine();
  // The fraction of a fixed step left over after the frame. One 0.03 s frame runs one 0.02 s step
  // and leaves 0.01 s, so 0.5.
  float Blend() { return engine.GetClock().stepBlend; }
};

TEST_F(StepOriginTest, TheDrawnPlacementBlendsFromTheOriginThroughTheHierarchy) {
  harness.Step();
  ASSERT_NEAR(Blend(), 0.5f, 1e-4f);
  Transform& parent = engine.CreateObject("parent")->transform();
  Transform& child = engine.CreateObject("child", &parent)->transform();
  child.SetLocalPosition({1.0f, 0.0f, 0.0f});
  parent.SetLocalPosition({4.0f, 0.0f, 2.0f});
  // Set after the position, because moving the transform drops its origin.
  parent.SetStepOrigin({2.0f, 0.0f, 2.0f}, 90.0f);  // the step moved it 2 right and turned it back

  EXPECT_TRUE(NearlyEqual(child.Position(), Vec3(5.0f, 0.0f, 2.0f)));  // reads are untouched
  const float half = std::sqrt(0.5f);
  // Half way from x = 2 to x = 4, and from 90 degrees to 0.
  EXPECT_TRUE(NearlyEqual(parent.DrawnPosition(), Vec3(3.0f, 0.0f, 2.0f), 1e-4f));
  // The child has no origin of its own but follows its parent's blend: its offset (1, 0) turned by
  // 45 degrees is (half, half), added to (3, 0).
  EXPECT_TRUE(NearlyEqual(child.DrawnPosition(), Vec3(3.0f + half, half, 2.0f), 1e-4f));
  // Blend 0 is the origin itself: (2, 0) plus the offset turned by 90 degrees, (0, 1).
  EXPECT_TRUE(NearlyEqual(child.BlendedPosition(0.0f), Vec3(2.0f, 1.0f, 2.0f), 1e-4f));
  EXPECT_EQ(child.BlendedPosition(1.0f), child.Position());

  // The next step leaves the origin behind: drawn where it is.
  harness.Step();
  EXPECT_FALSE(parent.HasStepOrigin());
  EXPECT_EQ(child.DrawnPosition(), child.Position());
}

TEST_F(StepOriginTest, AnyMoveDropsTheOriginAndOnlyAMoveDoes) {
  // Leaves the blend at 0.5, without which an origin might not show in the drawn position.
  harness.Step();
  Transform& other = engine.CreateObject("other")->transform();
  other.SetPosition({5.0f, 5.0f, 0.0f});
  struct Case {
    const char* name;
    std::function<void(Transform&)> change;
    bool drops;
  };
  // A new parent drops the origin although SetParent keeps the world position here. Setting the
  // position it already has, or only the scale, does not count as a move.
  const Case cases[] = {
      {"local position",
       [](Transform& t) {
         t.SetLocalPosition({9.0f, 0.0f, 0.0f});
       },
       true},
      {"world position",
       [](Transform& t) {
         t.SetPosition({9.0f, 0.0f, 0.0f});
       },
       true},
      {"translation",
       [](Transform& t) {
         t.Translate({0.0f, 1.0f, 0.0f});
       },
       true},
      {"local rotation", [](Transform& t) { t.SetLocalRotation(30.0f); }, true},
      {"world rotation", [](Transform& t) { t.SetRotation(30.0f); }, true},
      {"new parent", [&other](Transform& t) { t.SetParent(&other); }, true},
      {"the same position", [](Transform& t) { t.SetPosition(t.Position()); }, false},
      {"scale (mirroring)",
       [](Transform& t) {
         t.SetLocalScale({-1.0f, 1.0f});
       },
       false},
  };
  for (const Case& c : cases) {
    Transform& moved = engine.CreateObject(c.name)->transform();
    moved.SetLocalPosition({1.0f, 0.0f, 0.0f});
    // From x = 0 to x = 1, so at blend 0.5 an origin that is kept draws the object at x = 0.5,
    // apart from its position.
    moved.SetStepOrigin({0.0f, 0.0f, 0.0f}, 0.0f);
    c.change(moved);
    EXPECT_EQ(moved.HasStepOrigin(), !c.drops) << c.name;
    EXPECT_EQ(moved.DrawnPosition() == moved.Position(), c.drops) << c.name;  // else drawn on the way
  }
}

TEST_F(TransformTest, FindByPathAndCycleRefusal) {
  Transform& root = Make("Canvas");
  Transform& panel = Make("Panel", &root);
  Transform& content = Make("Content", &panel);
  // Transform::Find takes a path below the transform, without its own name, while Engine::Find
  // starts with the name of the root object.
  EXPECT_EQ(root.Find("Panel/Content"), &content);
  EXPECT_EQ(root.Find("Panel/Missing"), nullptr);
  EXPECT_EQ(root.Find(""), nullptr);
  EXPECT_EQ(engine.Find("Canvas/Panel/Content"), &content.gameObject());
  // Content is a descendant of root, so this would close a loop. The call returns false and leaves
  // the hierarchy as it was.
  EXPECT_FALSE(root.SetParent(&content));
  EXPECT_EQ(root.Parent(), nullptr);
  EXPECT_EQ(content.Root().gameObject().Name(), "Canvas");
}

}  // namespace
}  // namespace engine
