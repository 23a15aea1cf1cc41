#pragma once

#include "engine/base/Vector.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ComponentRegistry;

// Scrolls its `content` (a child of `viewport`, which clips it) by dragging. The normalized
// position runs from 0 to 1 on each axis: (0, 0) shows the content's bottom-left corner,
// (0, 1) its top-left. Content smaller than the viewport stays at its start. The content is
// kept inside its limits (no overscroll).
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // the scroll view's own rectangle when not set
  bool horizontal = false;
  bool vertical = true;
  UIEvent<Vec2> onValueChanged;

  Vec2 NormalizedPosition();
  void SetNormalizedPosition(Vec2 position);
  float VerticalNormalizedPosition() { return NormalizedPosition().y; }
  void SetVerticalNormalizedPosition(float value);
  float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float value);
  bool IsDragging() const { return dragging_; }

  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

  static void Register(ComponentRegistry& registry);

 private:
  struct Bounds {
    UIRect view;     // the viewport in its own space
    UIRect content;  // the content in the viewport's space
  };
  bool Measure(Bounds& bounds);
  // Moves the content by `delta` viewport units, kept within its limits.
  void MoveContent(Vec2 delta);
  RectTransform* Viewport();

  bool dragging_ = false;
};

}  // namespace engine
