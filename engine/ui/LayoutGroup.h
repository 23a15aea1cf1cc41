#pragma once

#include <vector>

#include "engine/base/Vector.h"
#include "engine/core/Component.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ComponentRegistry;

// What laying out needs besides the elements themselves.
struct LayoutContext {
  float pixelScale = 1.0f;  // screen pixels per canvas unit, for measuring text
};

// The size an element would like, in canvas units: a LayoutElement's preferred values, else
// what its layout group needs, else what its text needs, else its own size.
Vec2 PreferredSize(GameObject& element, const LayoutContext& context);
// The element's own size: what it had before a layout group first sized it.
Vec2 OwnSize(const RectTransform& rect);
// The children a layout group arranges: active, with a rectangle, not ignoring layout.
std::vector<RectTransform*> LayoutChildren(GameObject& parent);
// Puts a child's rectangle at (x, y) from the parent's top-left corner (y downwards), with
// the given size, by anchoring it to that corner.
void PlaceChild(RectTransform& child, const UIRect& parent, float x, float y, Vec2 size);

// Arranges the children of its object. Padding is in canvas units; `childAlignment` places
// the block of children when it does not fill the rectangle.
class LayoutGroup : public Component {
 public:
  float paddingLeft = 0.0f, paddingRight = 0.0f, paddingTop = 0.0f, paddingBottom = 0.0f;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  virtual Vec2 Preferred(const LayoutContext& context) = 0;
  virtual void Arrange(const UIRect& rect, const LayoutContext& context) = 0;

 protected:
  template <class T>
  static void AddPaddingFields(T& fields) {
    fields.Add("paddingLeft", &LayoutGroup::paddingLeft)
        .Add("paddingRight", &LayoutGroup::paddingRight)
        .Add("paddingTop", &LayoutGroup::paddingTop)
        .Add("paddingBottom", &LayoutGroup::paddingBottom)
        .Add("childAlignment", &LayoutGroup::childAlignment);
  }
  // Where a block of `used` units starts within `available` units, by the alignment.
  float AlignOffset(int axis, float available, float used) const;
};

// Children one after another, top to bottom (vertical) or left to right. Controlling an axis
// gives children their preferred size there (the cross axis: the whole inner size when
// expanding); expanding shares leftover room along the axis among them.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

  Vec2 Preferred(const LayoutContext& context) override;
  void Arrange(const UIRect& rect, const LayoutContext& context) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
  template <class T>
  static void AddFields(T& fields) {
    AddPaddingFields(fields);
    fields.Add("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Add("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Add("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .Add("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Add("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
  }

 private:
  bool vertical_;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
  static void Register(ComponentRegistry& registry);
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
  static void Register(ComponentRegistry& registry);
};

// Children in cells of one size, row by row from the top-left. The column count is fixed,
// or follows from the row count, or (flexible) is what fits the width.
class GridLayoutGroup : public LayoutGroup {
 public:
  enum Constraint { FLEXIBLE = 0, FIXED_COLUMN_COUNT = 1, FIXED_ROW_COUNT = 2 };

  Vec2 cellSize{100.0f, 100.0f};
  Vec2 spacing;
  int constraint = FLEXIBLE;
  int constraintCount = 2;

  int Columns(float innerWidth, std::size_t count) const;
  Vec2 Preferred(const LayoutContext& context) override;
  void Arrange(const UIRect& rect, const LayoutContext& context) override;

  static void Register(ComponentRegistry& registry);
};

}  // namespace engine
