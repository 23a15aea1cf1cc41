/*
 * Converts between anchors, offsets and sizes and the rectangle an element occupies. LayOut does
 * the full computation from the parent's rectangle and remembers it, and SetSizeWithCurrentAnchors
 * relies on that remembered parent.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"

namespace engine {

void RectTransform::SetSize(Vec2 size) {
  SetSizeWithCurrentAnchors(0, size.x);
  SetSizeWithCurrentAnchors(1, size.y);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  if (axis == 0) {
    // Takes off what the anchors already span: in a parent 400 wide with anchors 0 and 1, a size
    // of 300 stores -100. The rectangle is updated too, so Size() is right before the next LayOut.
    sizeDelta.x = size - parentRect_.width * (anchorMax.x - anchorMin.x);
    rect_.x = -pivot.x * size;
    rect_.width = size;
  } else {
    sizeDelta.y = size - parentRect_.height * (anchorMax.y - anchorMin.y);
    rect_.y = -pivot.y * size;
    rect_.height = size;
  }
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size) {
  anchorMin = anchorMax = anchor;
  anchoredPosition = position;
  sizeDelta = size;
  rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::Stretch() {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  anchoredPosition = {};
  sizeDelta = {};
}

void RectTransform::LayOut(const UIRect& parent) {
  parentRect_ = parent;
  Transform& own = transform();
  const Vec3 local = own.LocalPosition();
  // Someone moved the transform since the last layout: the element moves with it.
  anchoredPosition += local.XY() - written_;

  const Vec2 span = anchorMax - anchorMin;
  const Vec2 size{parent.width * span.x + sizeDelta.x, parent.height * span.y + sizeDelta.y};
  const Vec2 anchorPoint{parent.x + parent.width * (anchorMin.x + span.x * pivot.x),
                         parent.y + parent.height * (anchorMin.y + span.y * pivot.y)};
  // Remembered so that the next LayOut can tell an outside move from its own write. In a parent
  // from -200 to 200 with anchors 0 and 1, pivot 0.5 and no offset, this is 0.
  written_ = anchorPoint + anchoredPosition;
  own.SetLocalPosition({written_.x, written_.y, local.z});
  rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::Register(ComponentRegistry& registry) {
  registry.Register<RectTransform>("RectTransform", [](FieldList<RectTransform>& fields) {
    fields.Add("anchorMin", &RectTransform::anchorMin)
        .Add("anchorMax", &RectTransform::anchorMax)
        .Add("pivot", &RectTransform::pivot)
        .Add("anchoredPosition", &RectTransform::anchoredPosition)
        .Add("sizeDelta", &RectTransform::sizeDelta);
  });
}

}  // namespace engine
