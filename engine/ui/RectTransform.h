#pragma once

#include <optional>

#include "engine/base/Vector.h"
#include "engine/core/Component.h"

namespace engine {

class ComponentRegistry;

// A rectangle in the local space of its object (the pivot at the origin), in canvas units.
struct UIRect {
  float x = 0.0f, y = 0.0f;  // bottom-left corner
  float width = 0.0f, height = 0.0f;
  Vec2 Min() const { return {x, y}; }
  Vec2 Max() const { return {x + width, y + height}; }
  Vec2 Size() const { return {width, height}; }
  Vec2 Center() const { return {x + 0.5f * width, y + 0.5f * height}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

// The place and size of a user-interface element inside its parent's rectangle: the anchors
// (fractions of the parent's rectangle) a corner of the element is tied to, the pivot (the
// fraction of the element's own rectangle that is its origin), the offset of the pivot from
// the anchors, and the size beyond what the anchors span. The canvas lays elements out
// before events are handled and before drawing; the object's transform then holds the
// pivot's local position. Writing the transform's local position directly moves the
// element by as much (so code may place elements either way).
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;           // canvas units
  Vec2 sizeDelta{100.0f, 100.0f};  // canvas units
  // The size the element had before a layout group first sized it: what it prefers when
  // nothing else says (a group's later sizes do not feed back into its own layout).
  std::optional<Vec2> naturalSize;

  // The rectangle as last laid out.
  const UIRect& Rect() const { return rect_; }
  Vec2 Size() const { return rect_.Size(); }
  // Gives the element this size without touching its anchors.
  void SetSize(Vec2 size);
  void SetSizeWithCurrentAnchors(int axis, float size);  // axis 0 = width, 1 = height
  // Anchors and size at once, both anchors at `anchor`.
  void Place(Vec2 anchor, Vec2 position, Vec2 size);
  // Fills the parent (anchors at its corners, no offset).
  void Stretch();

  // Lays this element out inside `parent` (the parent's rectangle in its own local space).
  void LayOut(const UIRect& parent);
  const UIRect& ParentRect() const { return parentRect_; }

  static void Register(ComponentRegistry& registry);

 private:
  UIRect rect_;
  UIRect parentRect_;
  Vec2 written_;  // the local position last written to the transform
};

}  // namespace engine
