#pragma once

#include "engine/base/Vector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

class UISystem;

// One pointer (a finger, or the mouse as the first finger) as the event system follows it.
// Positions are screen pixels, origin bottom-left.
class PointerEventData {
 public:
  explicit PointerEventData(UISystem& system) : system_(system) {}

  int pointerId = 0;
  Vec2 position;
  Vec2 delta;  // moved since the previous event of this pointer
  Vec2 pressPosition;
  Ref<GameObject> pointerCurrentRaycast;  // the topmost element under the pointer
  Ref<GameObject> pointerPress;           // what took the press (receives up and click)
  Ref<GameObject> rawPointerPress;        // what was under the pointer at the press
  Ref<GameObject> pointerDrag;            // what takes the drag
  bool dragging = false;
  bool eligibleForClick = false;

  // The event system's selected object; setting it selects (and deselects the previous one).
  GameObject* selectedObject() const;
  void SetSelectedObject(GameObject* object);

  UISystem& System() const { return system_; }

 private:
  UISystem& system_;
};

// What a component implements to hear about pointers. The event system looks for the
// nearest object, from the one under the pointer upwards, that has a component of the kind.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
// A press and release on the same element (a drag in between does not stop it when the
// element also took the drag).
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

}  // namespace engine
