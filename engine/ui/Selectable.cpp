/*
 * Pointer callbacks keep a pressed flag, and the tint is derived from that flag plus the
 * interactable state and written to the target graphic. Presses, releases, disabling and the
 * per-frame update all end in the same tint step, so derived widgets that override these methods
 * need to call the base version.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"

namespace engine {

// A disabled group is passed over, and one with ignoreParentGroups still has its own say before it
// ends the walk.
bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  for (const Transform* at = &transform(); at != nullptr; at = at->Parent()) {
    const auto* group = at->gameObject().GetComponent<CanvasGroup>();
    if (group == nullptr || !group->Enabled()) continue;
    if (!group->interactable) return false;
    if (group->ignoreParentGroups) break;
  }
  return true;
}

void Selectable::Select() { UISystem::Of(GetEngine()).SetSelectedGameObject(&gameObject()); }

bool Selectable::IsSelected() const {
  const UISystem* system = UISystem::Find(GetEngine());
  return system != nullptr && system->CurrentSelected() == &gameObject();
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (!IsInteractable()) return;
  pressed_ = true;
  eventData.SetSelectedObject(&gameObject());
  ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  ApplyTint();
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
  pressed_ = false;
  ApplyTint();
}

// Repeated here because `interactable` and the groups above are plain fields that change without a
// callback.
void Selectable::LateUpdate() { ApplyTint(); }

void Selectable::ApplyTint() {
  Graphic* graphic = targetGraphic.Get();
  if (graphic == nullptr) return;
  if (!IsInteractable()) {
    graphic->tint = disabledTint;
  } else if (pressed_) {
    graphic->tint = pressedTint;
  } else {
    graphic->tint = Color::White();
  }
}

}  // namespace engine
