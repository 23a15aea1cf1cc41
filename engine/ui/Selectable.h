#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// Base of the interactive widgets: can be switched off (`interactable`, and every canvas
// group above it), becomes the selected object when pressed, and tints its target graphic
// while pressed or switched off.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // the graphic on the object when not set
  Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

  bool IsInteractable() const;
  bool IsPressed() const { return pressed_; }
  // Makes this the event system's selected object.
  void Select();
  bool IsSelected() const;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnSelect() override {}
  void OnDeselect() override {}

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;

 protected:
  template <class T>
  static void AddSelectableFields(T& fields) {
    fields.Add("interactable", &Selectable::interactable);
  }

 private:
  void ApplyTint();
  bool pressed_ = false;
};

}  // namespace engine
