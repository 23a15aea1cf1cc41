/*
 * Checks how parent and child transforms combine: composing local values into a world placement,
 * mirroring under a negative scale, changing parents, setting world values and finding objects by
 * path. The fixture owns the engine, and its helper makes an object and hands back the transform,
 * so each test sets local values on a small tree and compares the world values that come out.
 */
#include <gtest/gtest.h>

#include "engine/headless/HeadlessHarness.h"

namespace engine {
namespace {

class TransformTest : public ::testing::Test {
 protected:
  HeadlessHarness harness;
  // Bound from harness, so it has to be declared after it: members are initialised in order of
  // declaration.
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

  // Scale first, then rotate, then translate: (1, 0) doubles to (2, 0), turns 90 degrees to (0, 2)
  // and moves by (10, 0) to (10, 2). Depth is just added, 1 + 2 = 3.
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
  // A mirror on one axis reverses the sense of turning, so the local 30 degrees read as -30 in the
  // world.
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

  // Without a second argument the world placement is kept, so the local values have to change to
  // undo the parent's offset, turn and mirroring.
  ASSERT_TRUE(moving.SetParent(&a));
  EXPECT_TRUE(NearlyEqual(moving.Position(), Vec3(1.0f, 2.0f, 0.0f)));
  EXPECT_NEAR(moving.Rotation(), 20.0f, 1e-3f);
  EXPECT_TRUE(NearlyEqual(moving.LossyScale(), Vec2(1.0f, 1.0f)));

  ASSERT_TRUE(moving.SetParent(nullptr));
  EXPECT_TRUE(NearlyEqual(moving.Position(), Vec3(1.0f, 2.0f, 0.0f)));
  EXPECT_NEAR(moving.Rotation(), 20.0f, 1e-3f);

  // With false the local values are kept instead: (1, 2, 0) is now read relative to a.
  ASSERT_TRUE(moving.SetParent(&a, false));
  EXPECT_TRUE(NearlyEqual(moving.LocalPosition(), Vec3(1.0f, 2.0f, 0.0f)));
}

TEST_F(TransformTest, SettingTheWorldPositionUnderAParentLandsThere) {
  Transform& parent = Make("parent");
  parent.SetLocalPosition({3.0f, -1.0f, 0.0f});
  parent.SetLocalRotation(-60.0f);
  parent.SetLocalScale({-1.5f, 0.5f});
  Transform& child = Make("child", &parent);
  // The parent is moved, turned, mirrored and unevenly scaled, so the setters must invert all of
  // that to find the local values.
  child.SetPosition({7.0f, 8.0f, -10.0f});
  child.SetRotation(33.0f);
  EXPECT_TRUE(NearlyEqual(child.Position(), Vec3(7.0f, 8.0f, -10.0f), 1e-3f));
  EXPECT_NEAR(child.Rotation(), 33.0f, 1e-3f);
}

TEST_F(TransformTest, FindByPathAndCycleRefusal) {
  Transform& root = Make("Canvas");
  Transform& panel = Make("Panel", &root);
  Transform& content = Make("Content", &panel);
  EXPECT_EQ(root.Find("Panel/Content"), &content);
  EXPECT_EQ(root.Find("Panel/Missing"), nullptr);
  // An empty path finds nothing; it does not mean the transform itself.
  EXPECT_EQ(root.Find(""), nullptr);
  EXPECT_EQ(engine.Find("Canvas/Panel/Content"), &content.gameObject());
  // content sits two levels below root, so accepting it as the parent would close a loop. The
  // refusal leaves root without a parent.
  EXPECT_FALSE(root.SetParent(&content));
  EXPECT_EQ(root.Parent(), nullptr);
  EXPECT_EQ(content.Root().gameObject().Name(), "Canvas");
}

}  // namespace
}  // namespace engine
