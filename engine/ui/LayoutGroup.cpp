/*
 * Measures and places the children of row, column and grid groups. Measuring goes from the bottom
 * up: PreferredSize asks an element's group, and a row or column asks PreferredSize for each child
 * in turn, so nested groups answer recursively. Arrange works from the top down: it settles sizes
 * inside a given rectangle and hands each child to PlaceChild. Both passes list children through
 * LayoutChildren, so they agree on who takes part. PlaceChild overwrites a child's size, so it
 * first saves the original in `naturalSize`, which OwnSize reads on later passes.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"

namespace engine {

// The saved size comes first because a placed child's current size is what the group gave it. A
// child of 100 stretched to 150 must still count as 100 on the next pass, or the stretching would
// feed on itself.
Vec2 OwnSize(const RectTransform& rect) {
  if (rect.naturalSize) return *rect.naturalSize;
  // Before its first layout an element's size is what it was given.
  return rect.Size().x > 0.0f || rect.Size().y > 0.0f ? rect.Size() : rect.sizeDelta;
}

// Keeps the transform's child order, which becomes the order on screen. Inactive children and
// those being destroyed leave no gap, and `ignoreLayout` counts only while its LayoutElement is
// enabled.
std::vector<RectTransform*> LayoutChildren(GameObject& parent) {
  std::vector<RectTransform*> children;
  for (Transform* child : parent.transform().Children()) {
    GameObject& object = child->gameObject();
    if (!object.ActiveSelf() || object.IsDestroying()) continue;
    auto* rect = object.GetComponent<RectTransform>();
    if (rect == nullptr) continue;
    if (const auto* element = object.GetComponent<LayoutElement>();
        element != nullptr && element->Enabled() && element->ignoreLayout) {
      continue;
    }
    children.push_back(rect);
  }
  return children;
}

Vec2 PreferredSize(GameObject& element, const LayoutContext& context) {
  Vec2 size;
  bool known = false;
  // An enabled group outranks a text, and both outrank the element's own size. With none of these
  // and no RectTransform, the size stays at its default.
  if (auto* group = element.GetComponent<LayoutGroup>(); group != nullptr && group->Enabled()) {
    size = group->Preferred(context);
    known = true;
  } else if (auto* text = element.GetComponent<Text>(); text != nullptr && text->Enabled()) {
    size = text->PreferredSize(context.pixelScale);
    known = true;
  }
  if (!known) {
    if (const auto* rect = element.GetComponent<RectTransform>()) size = OwnSize(*rect);
  }
  if (const auto* fixed = element.GetComponent<LayoutElement>(); fixed != nullptr && fixed->Enabled()) {
    // Each axis is overridden separately, and 0 is a real size: with a preferred width of 200 and
    // height of -1, a text of 120 x 50 becomes 200 x 50.
    if (fixed->preferredWidth >= 0.0f) size.x = fixed->preferredWidth;
    if (fixed->preferredHeight >= 0.0f) size.y = fixed->preferredHeight;
  }
  return size;
}

// Here `x` and `y` run right and down from the parent's top-left, while anchored positions have y
// upwards. A child of 100 x 40 with a central pivot, placed at (10, 20), gets the anchored
// position (60, -40).
void PlaceChild(RectTransform& child, const UIRect& parent, float x, float y, Vec2 size) {
  // Has to happen before `sizeDelta` changes below, and only once, or a size given by the group
  // would be saved as the child's own.
  if (!child.naturalSize) child.naturalSize = OwnSize(child);
  // Both anchors sit on one point, so `sizeDelta` is the full size and does not add to a stretch.
  child.anchorMin = child.anchorMax = {0.0f, 1.0f};
  child.sizeDelta = size;
  // The parent's top-left is the anchor: the child's pivot goes `x` right and `y` down from
  // it, plus the pivot's own place in the child.
  const Vec2 wanted{x + child.pivot.x * size.x, -(y + (1.0f - child.pivot.y) * size.y)};
  child.LayOut(parent);
  child.anchoredPosition = wanted;
  child.LayOut(parent);
}

float LayoutGroup::AlignOffset(int axis, float available, float used) const {
  const int column = static_cast<int>(childAlignment) % 3;
  const int row = static_cast<int>(childAlignment) / 3;
  // Column or row 0, 1 or 2 becomes 0, a half or 1 of the spare room: 200 used of 300 gives an
  // offset of 0, 50 or 100.
  const float factor = static_cast<float>(axis == 0 ? column : row) * 0.5f;
  // Content larger than the room gets no offset, so it starts at the padding and runs over the far
  // edge.
  return std::max(0.0f, available - used) * factor;
}

// Adds sizes along the group's direction and takes the largest across it. Spacing lies only
// between children: three of height 50 with a spacing of 10 need 170 plus the padding.
Vec2 HorizontalOrVerticalLayoutGroup::Preferred(const LayoutContext& context) {
  const std::vector<RectTransform*> children = LayoutChildren(gameObject());
  float along = 0.0f, across = 0.0f;
  for (RectTransform* child : children) {
    const Vec2 preferred = PreferredSize(child->gameObject(), context);
    along += vertical_ ? preferred.y : preferred.x;
    across = std::max(across, vertical_ ? preferred.x : preferred.y);
  }
  // The check matters because the size is unsigned: 0 - 1 would wrap to a huge number. Arrange
  // returns early for the same case.
  if (!children.empty()) along += spacing * static_cast<float>(children.size() - 1);
  if (vertical_) return {across + paddingLeft + paddingRight, along + paddingTop + paddingBottom};
  return {along + paddingLeft + paddingRight, across + paddingTop + paddingBottom};
}

void HorizontalOrVerticalLayoutGroup::Arrange(const UIRect& rect, const LayoutContext& context) {
  const std::vector<RectTransform*> children = LayoutChildren(gameObject());
  if (children.empty()) return;
  const float innerWidth = std::max(0.0f, rect.width - paddingLeft - paddingRight);
  const float innerHeight = std::max(0.0f, rect.height - paddingTop - paddingBottom);
  const float innerAlong = vertical_ ? innerHeight : innerWidth;
  const float innerAcross = vertical_ ? innerWidth : innerHeight;
  const bool controlAlong = vertical_ ? childControlHeight : childControlWidth;
  const bool controlAcross = vertical_ ? childControlWidth : childControlHeight;
  const bool expandAlong = vertical_ ? childForceExpandHeight : childForceExpandWidth;
  const bool expandAcross = vertical_ ? childForceExpandWidth : childForceExpandHeight;

  std::vector<Vec2> sizes;
  float used = spacing * static_cast<float>(children.size() - 1);
  for (RectTransform* child : children) {
    const Vec2 own = OwnSize(*child);
    const Vec2 preferred = PreferredSize(child->gameObject(), context);
    // A controlled axis uses the child's preferred size, an uncontrolled one the size it had
    // before the group touched it.
    float alongSize = vertical_ ? (controlAlong ? preferred.y : own.y) : (controlAlong ? preferred.x : own.x);
    float acrossSize = vertical_ ? (controlAcross ? preferred.x : own.x) : (controlAcross ? preferred.y : own.y);
    // Expansion works only on an axis the group controls; the same holds along the group's
    // direction below.
    if (controlAcross && expandAcross) acrossSize = innerAcross;
    used += alongSize;
    sizes.push_back(vertical_ ? Vec2{acrossSize, alongSize} : Vec2{alongSize, acrossSize});
  }
  // Spare room is split equally, not in proportion. Children of 50 and 70 with a spacing of 10 in
  // 200 use 130, so each gains 35 and they end at 85 and 105. When `extra` is negative nothing
  // shrinks.
  const float extra = innerAlong - used;
  if (controlAlong && expandAlong && extra > 0.0f) {
    const float share = extra / static_cast<float>(children.size());
    for (Vec2& size : sizes) (vertical_ ? size.y : size.x) += share;
    // No room is left over now, so the alignment offset below comes out as 0.
    used = innerAlong;
  }
  float cursor = (vertical_ ? paddingTop : paddingLeft) + AlignOffset(vertical_ ? 1 : 0, innerAlong, used);
  for (std::size_t i = 0; i < children.size(); ++i) {
    const Vec2 size = sizes[i];
    if (vertical_) {
      // Across the group each child is aligned by itself; along it, the cursor's starting point
      // aligns them all as one block.
      const float x = paddingLeft + AlignOffset(0, innerAcross, size.x);
      PlaceChild(*children[i], rect, x, cursor, size);
      cursor += size.y + spacing;
    } else {
      const float y = paddingTop + AlignOffset(1, innerAcross, size.y);
      PlaceChild(*children[i], rect, cursor, y, size);
      cursor += size.x + spacing;
    }
  }
}

// The result is at least 1 in every case, since callers divide by it. With a fixed row count it
// rounds up: 7 children in 3 rows need 3 columns.
int GridLayoutGroup::Columns(float innerWidth, std::size_t count) const {
  const int n = static_cast<int>(count);
  switch (constraint) {
    case FIXED_COLUMN_COUNT:
      return std::max(1, constraintCount);
    case FIXED_ROW_COUNT:
      return std::max(1, (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount));
    default: {
      const float step = cellSize.x + spacing.x;
      // A cell and gap that add up to nothing or less cannot be counted into a width, so all
      // children share one row.
      if (step <= 0.0f) return std::max(1, n);
      // The last column has no gap after it, so one gap is added to the width first: cells of 100
      // with a gap of 10 in 320 give 330 / 110 = 3. The tiny addition keeps a rounding error from
      // losing a column that just fits.
      return std::max(1, static_cast<int>(std::floor((innerWidth + spacing.x + 1e-3f) / step)));
    }
  }
}

Vec2 GridLayoutGroup::Preferred(const LayoutContext&) {
  const std::size_t count = LayoutChildren(gameObject()).size();
  const auto* own = GetComponent<RectTransform>();
  // The number of columns can depend on the grid's present width, so the preferred height does
  // too. Before the first layout `sizeDelta` stands in for that width.
  const float width = own == nullptr ? 0.0f : (own->Size().x > 0.0f ? own->Size().x : own->sizeDelta.x);
  const float innerWidth = std::max(0.0f, width - paddingLeft - paddingRight);
  // Columns without children do not count towards the preferred width. An empty grid still gets
  // one column, which keeps the division below valid.
  const int columns = std::min<int>(Columns(innerWidth, count), std::max<int>(1, static_cast<int>(count)));
  const int rows = count == 0 ? 0 : (static_cast<int>(count) + columns - 1) / columns;
  const auto extent = [](int cells, float cell, float gap) {
    // No cells means no extent; without this case a count of 0 would subtract a gap.
    return cells <= 0 ? 0.0f : static_cast<float>(cells) * cell + static_cast<float>(cells - 1) * gap;
  };
  return {extent(columns, cellSize.x, spacing.x) + paddingLeft + paddingRight,
          extent(rows, cellSize.y, spacing.y) + paddingTop + paddingBottom};
}

void GridLayoutGroup::Arrange(const UIRect& rect, const LayoutContext&) {
  const std::vector<RectTransform*> children = LayoutChildren(gameObject());
  if (children.empty()) return;
  const float innerWidth = std::max(0.0f, rect.width - paddingLeft - paddingRight);
  const float innerHeight = std::max(0.0f, rect.height - paddingTop - paddingBottom);
  const int columns = Columns(innerWidth, children.size());
  const int rows = (static_cast<int>(children.size()) + columns - 1) / columns;
  // Only occupied columns are aligned: two children in a grid with room for five are centred as a
  // block of two.
  const int usedColumns = std::min<int>(columns, static_cast<int>(children.size()));
  const float blockWidth =
      static_cast<float>(usedColumns) * cellSize.x + static_cast<float>(usedColumns - 1) * spacing.x;
  const float blockHeight = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
  // The block moves as a whole, so a short last row starts at the block's left edge whatever the
  // alignment.
  const float left = paddingLeft + AlignOffset(0, innerWidth, blockWidth);
  const float top = paddingTop + AlignOffset(1, innerHeight, blockHeight);
  for (std::size_t i = 0; i < children.size(); ++i) {
    // Fills across before going down, under a fixed row count too: with 3 columns, child 4 goes to
    // column 1 of row 1.
    const int column = static_cast<int>(i) % columns;
    const int row = static_cast<int>(i) / columns;
    // Children get the cell's size whatever they prefer, so PreferredSize plays no part in a grid.
    PlaceChild(*children[i], rect, left + static_cast<float>(column) * (cellSize.x + spacing.x),
               top + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize);
  }
}

void VerticalLayoutGroup::Register(ComponentRegistry& registry) {
  registry.Register<VerticalLayoutGroup>("VerticalLayoutGroup",
                                         [](FieldList<VerticalLayoutGroup>& fields) { AddFields(fields); });
}

void HorizontalLayoutGroup::Register(ComponentRegistry& registry) {
  registry.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup",
                                           [](FieldList<HorizontalLayoutGroup>& fields) { AddFields(fields); });
}

void GridLayoutGroup::Register(ComponentRegistry& registry) {
  registry.Register<GridLayoutGroup>("GridLayoutGroup", [](FieldList<GridLayoutGroup>& fields) {
    // Only the padding comes from the shared helper, because the grid's spacing is a pair, one gap
    // for each axis.
    AddPaddingFields(fields);
    fields.Add("cellSize", &GridLayoutGroup::cellSize)
        .Add("spacing", &GridLayoutGroup::spacing)
        .Add("constraint", &GridLayoutGroup::constraint)
        .Add("constraintCount", &GridLayoutGroup::constraintCount);
  });
}

void LayoutElement::Register(ComponentRegistry& registry) {
  registry.Register<LayoutElement>("LayoutElement", [](FieldList<LayoutElement>& fields) {
    fields.Add("preferredWidth", &LayoutElement::preferredWidth)
        .Add("preferredHeight", &LayoutElement::preferredHeight)
        .Add("ignoreLayout", &LayoutElement::ignoreLayout);
  });
}

void ContentSizeFitter::Register(ComponentRegistry& registry) {
  registry.Register<ContentSizeFitter>("ContentSizeFitter", [](FieldList<ContentSizeFitter>& fields) {
    fields.Add("horizontalFit", &ContentSizeFitter::horizontalFit).Add("verticalFit", &ContentSizeFitter::verticalFit);
  });
}

}  // namespace engine
