/*
 * Checks how a rectangle's anchors, pivot, offset and size delta become a position and a size
 * inside its parent, and how later writes and resizes act on them. The fixture builds a 400 x 200
 * parent with one child; the tests change fields or the transform, run UpdateLayout and compare.
 * The last test does the same for the canvas, whose scale comes from the screen size.
 */
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

class RectTransformTest : public UiTest {
 protected:
  // A 400 x 200 parent centred on the canvas, and a child of it.
  RectTransformTest() {
    parent = ui::CreateElement(*root, "Parent", {{0.5f, 0.5f}, {}, {400.0f, 200.0f}});
    child = ui::CreateElement(*parent, "Child", {})->GetComponent<RectTransform>();
  }
  GameObject* parent;
  RectTransform* child;
};

struct PlaceCase {
  const char* what;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  // Not the rectangle's centre: a corner pivot gives that corner's position.
  Vec2 localPosition;  // of the pivot, from the parent's centre
  Vec2 size;
};

// The anchor point plus the offset places the pivot, and the space between the anchors plus
// sizeDelta gives the size. For the top-left case, (-200, 100) + (5, -5) = (-195, 95). For the
// inset case, 400 - 20 = 380 and 200 - 20 = 180.
TEST_F(RectTransformTest, AnchorsPivotsAndOffsetsPlaceTheRectangle) {
  const PlaceCase cases[] = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {10.0f, 20.0f},
       {50.0f, 40.0f},
       {10.0f, 20.0f},
       {50.0f, 40.0f}},
      {"top-left corner",
       {0.0f, 1.0f},
       {0.0f, 1.0f},
       {0.0f, 1.0f},
       {5.0f, -5.0f},
       {50.0f, 40.0f},
       {-195.0f, 95.0f},
       {50.0f, 40.0f}},
      {"stretched, inset 10",
       {0.0f, 0.0f},
       {1.0f, 1.0f},
       {0.5f, 0.5f},
       {0.0f, 0.0f},
       {-20.0f, -20.0f},
       {0.0f, 0.0f},
       {380.0f, 180.0f}},
      {"stretched across the top",
       {0.0f, 1.0f},
       {1.0f, 1.0f},
       {0.5f, 1.0f},
       {0.0f, 0.0f},
       {0.0f, 30.0f},
       {0.0f, 100.0f},
       {400.0f, 30.0f}},
      {"right half, pivot bottom-right",
       {0.5f, 0.0f},
       {1.0f, 1.0f},
       {1.0f, 0.0f},
       {0.0f, 0.0f},
       {0.0f, 0.0f},
       {200.0f, -100.0f},
       {200.0f, 200.0f}},
  };
  // One child serves all the cases, so each pass writes all five fields; one left out would keep
  // the value of the case before.
  for (const PlaceCase& c : cases) {
    child->anchorMin = c.anchorMin;
    child->anchorMax = c.anchorMax;
    child->pivot = c.pivot;
    child->anchoredPosition = c.anchoredPosition;
    child->sizeDelta = c.sizeDelta;
    System().UpdateLayout();
    EXPECT_TRUE(NearlyEqual(child->transform().LocalPosition().XY(), c.localPosition)) << c.what;
    EXPECT_TRUE(NearlyEqual(child->Size(), c.size)) << c.what;
    // The rectangle is relative to the pivot: with pivot (0, 1) and size 50 x 40 its lowest corner
    // is (0, -40).
    EXPECT_TRUE(NearlyEqual(child->Rect().Min(), Vec2{-c.pivot.x * c.size.x, -c.pivot.y * c.size.y})) << c.what;
  }
}

TEST_F(RectTransformTest, WritingTheTransformMovesTheElementAndSurvivesParentResizes) {
  child->Place({0.0f, 0.0f}, {0.0f, 0.0f}, {20.0f, 20.0f});
  System().UpdateLayout();
  const Vec3 placed = child->transform().LocalPosition();
  // The child sits at the parent's lower left corner, (-200, -100). The move written to the
  // transform has to end up in anchoredPosition, or the next layout would put the child back.
  child->transform().SetLocalPosition(placed + Vec3{30.0f, 15.0f, 0.0f});
  System().UpdateLayout();
  EXPECT_TRUE(NearlyEqual(child->anchoredPosition, {30.0f, 15.0f}));
  // The parent grows: the child stays at its anchor plus the offset it was moved by.
  parent->GetComponent<RectTransform>()->sizeDelta = {600.0f, 300.0f};
  System().UpdateLayout();
  EXPECT_TRUE(NearlyEqual(child->transform().LocalPosition().XY(), {-300.0f + 30.0f, -150.0f + 15.0f}));
}

TEST_F(RectTransformTest, SetSizeKeepsAnchorsAndReachesTheRequestedSize) {
  child->Stretch();
  System().UpdateLayout();
  // The anchors still span the whole 400 x 200 parent, so reaching 100 x 50 takes a sizeDelta of
  // (-300, -150).
  child->SetSize({100.0f, 50.0f});
  System().UpdateLayout();
  EXPECT_TRUE(NearlyEqual(child->Size(), {100.0f, 50.0f}));
  EXPECT_TRUE(NearlyEqual(child->anchorMax, {1.0f, 1.0f}));
}

TEST_F(RectTransformTest, TheScreenCanvasFollowsTheReferenceWidth) {
  System().UpdateLayout();
  // 540 pixels for 1440 units; the height follows the screen's aspect.
  EXPECT_NEAR(canvas->ScaleFactor(), 540.0f / 1440.0f, 1e-5f);
  // 1110 pixels at 0.375 pixels a unit make the canvas 2960 units high.
  EXPECT_NEAR(root->GetComponent<RectTransform>()->Size().y, 1110.0f / (540.0f / 1440.0f), 1e-2f);
  canvas->matchWidthOrHeight = 1.0f;
  // A match of 1 scales by height instead. The result is again 0.375, because the test screen has
  // the same proportions as the 1440 x 2960 reference.
  EXPECT_NEAR(canvas->ScaleFactor(), 1110.0f / 2960.0f, 1e-5f);
}

}  // namespace
}  // namespace engine::testing
