/*
 * Runs the listeners of `onClick` for a click that arrives while the button is interactable, and
 * registers the type with the shared selectable fields.
 */
#include "engine/ui/Button.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

void Button::Register(ComponentRegistry& registry) {
  registry.Register<Button>("Button", [](FieldList<Button>& fields) { AddSelectableFields(fields); });
}

}  // namespace engine
