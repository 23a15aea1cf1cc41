/*
 * Checks where layout groups put their children and how large fitters make their own element. A
 * test builds a box or a label, sets the layout component's fields, runs UpdateLayout and then
 * reads the resulting rectangles. The layout has to be run again after each change before the
 * results are read. Expected corners are measured from the centre of the 600 x 600 box, so its top
 * left is (-300, 300).
 */
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

class LayoutTest : public UiTest {
 protected:
  // A 600 x 600 box with `count` children of 100 x 50.
  std::vector<RectTransform*> Box(int count) {
    box = ui::CreateElement(*root, "Box", {{0.5f, 0.5f}, {}, {600.0f, 600.0f}});
    std::vector<RectTransform*> children;
    for (int i = 0; i < count; ++i) {
      children.push_back(
          ui::CreateElement(*box, "Child", {{0.5f, 0.5f}, {}, {100.0f, 50.0f}})->GetComponent<RectTransform>());
    }
    return children;
  }
  // A child's rectangle in the box's space (origin at the box centre).
  static Vec2 TopLeft(const RectTransform& child) {
    // Rect is relative to the child's pivot, so adding its left and top edges to the pivot's
    // position gives the corner whatever the pivot is. A centred 100 x 50 child gives (-50, 25).
    return child.transform().LocalPosition().XY() + Vec2{child.Rect().x, child.Rect().y + child.Rect().height};
  }
  GameObject* box = nullptr;
};

TEST_F(LayoutTest, AVerticalGroupStacksChildrenFromTheTopWithPaddingAndSpacing) {
  const auto children = Box(3);
  auto* group = box->AddComponent<VerticalLayoutGroup>();
  group->paddingTop = 20.0f;
  group->paddingLeft = 10.0f;
  group->spacing = 5.0f;
  group->childForceExpandHeight = false;
  group->childForceExpandWidth = false;
  group->childControlWidth = false;
  System().UpdateLayout();
  for (int i = 0; i < 3; ++i) {
    // Each child starts 55 units below the one before: 50 for its height and 5 for the spacing.
    EXPECT_TRUE(NearlyEqual(TopLeft(*children[static_cast<std::size_t>(i)]),
                            {-300.0f + 10.0f, 300.0f - 20.0f - 55.0f * static_cast<float>(i)}))
        << i;
  }
  // Padding counts towards the preferred size: 100 + 10 wide, and 20 + 150 + 10 = 180 high.
  EXPECT_TRUE(NearlyEqual(group->Preferred({}), {110.0f, 20.0f + 3.0f * 50.0f + 2.0f * 5.0f}));
  // Expanding shares the room left over; controlling the width fills it.
  group->childForceExpandHeight = true;
  group->childControlWidth = true;
  group->childForceExpandWidth = true;
  System().UpdateLayout();
  // The height left after padding and two gaps is 570, so each child gets 190.
  EXPECT_TRUE(NearlyEqual(children[0]->Size(), {590.0f, (600.0f - 20.0f - 10.0f) / 3.0f}));
  // The sizes it gave do not become what the children prefer: a smaller box shrinks them.
  box->GetComponent<RectTransform>()->sizeDelta = {600.0f, 330.0f};
  System().UpdateLayout();
  // The second pass must change nothing; it would show sizes from the first pass being fed back as
  // preferences.
  System().UpdateLayout();
  EXPECT_TRUE(NearlyEqual(children[0]->Size(), {590.0f, (330.0f - 20.0f - 10.0f) / 3.0f}));
}

TEST_F(LayoutTest, AHorizontalGroupCentresItsChildrenWhenAlignedSo) {
  const auto children = Box(2);
  auto* group = box->AddComponent<HorizontalLayoutGroup>();
  group->childForceExpandWidth = false;
  group->childForceExpandHeight = false;
  group->childControlHeight = false;
  group->childAlignment = TextAnchor::MiddleCenter;
  group->spacing = 20.0f;
  System().UpdateLayout();
  // Two children and the gap take 220 units, so centred they start at -110 and the second begins
  // at -110 + 120 = 10.
  EXPECT_TRUE(NearlyEqual(TopLeft(*children[0]), {-110.0f, 25.0f}));
  EXPECT_TRUE(NearlyEqual(TopLeft(*children[1]), {10.0f, 25.0f}));
}

TEST_F(LayoutTest, AGridFillsRowsByColumnCountOrByWidth) {
  const auto children = Box(5);
  auto* grid = box->AddComponent<GridLayoutGroup>();
  grid->cellSize = {150.0f, 100.0f};
  grid->spacing = {10.0f, 20.0f};
  grid->constraint = GridLayoutGroup::FIXED_COLUMN_COUNT;
  grid->constraintCount = 2;
  System().UpdateLayout();
  // Cells repeat every 160 units across and 120 down. With two columns, the fourth child is second
  // in the second row.
  EXPECT_TRUE(NearlyEqual(TopLeft(*children[3]), {-300.0f + 160.0f, 300.0f - 120.0f}));
  EXPECT_TRUE(NearlyEqual(TopLeft(*children[4]), {-300.0f, 300.0f - 240.0f}));
  EXPECT_TRUE(NearlyEqual(children[4]->Size(), {150.0f, 100.0f}));
  // Flexible: as many columns as fit 600 units: three.
  grid->constraint = GridLayoutGroup::FLEXIBLE;
  // Three columns need 470 units and four would need 630, so the fourth child now opens the second
  // row.
  System().UpdateLayout();
  EXPECT_TRUE(NearlyEqual(TopLeft(*children[3]), {-300.0f, 300.0f - 120.0f}));
  // Hidden children and those ignoring layout leave no gap.
  children[0]->gameObject().SetActive(false);
  children[1]->gameObject().AddComponent<LayoutElement>()->ignoreLayout = true;
  System().UpdateLayout();
  EXPECT_TRUE(NearlyEqual(TopLeft(*children[2]), {-300.0f, 300.0f}));
}

TEST_F(LayoutTest, AContentSizeFitterTakesItsGroupsOrItsTextsPreferredSize) {
  Box(4);
  auto* group = box->AddComponent<VerticalLayoutGroup>();
  group->childForceExpandHeight = false;
  group->spacing = 10.0f;
  box->AddComponent<ContentSizeFitter>()->verticalFit = 1;
  System().UpdateLayout();
  // The fitter replaces the box's height of 600 with the 230 its group prefers.
  EXPECT_NEAR(box->GetComponent<RectTransform>()->Size().y, 4.0f * 50.0f + 3.0f * 10.0f, 1e-3f);

  Text* label = ui::CreateText(*root, "Label", {{0.5f, 0.5f}, {}, {10.0f, 10.0f}}, "한 줄", 60);
  label->gameObject().AddComponent<ContentSizeFitter>()->horizontalFit = 1;
  label->gameObject().GetComponent<ContentSizeFitter>()->verticalFit = 1;
  System().UpdateLayout();
  const Vec2 oneLine = label->GetComponent<RectTransform>()->Size();
  // The label was created at 10 x 10, so a size above 60 both ways can only come from its text.
  EXPECT_GT(oneLine.x, 60.0f);
  EXPECT_GT(oneLine.y, 60.0f);
  label->text = "한 줄\n두 줄";
  System().UpdateLayout();
  EXPECT_NEAR(label->GetComponent<RectTransform>()->Size().y, 2.0f * oneLine.y, 2.0f);
}

}  // namespace
}  // namespace engine::testing
