/*
 * Keeps a pressed flag from pointer events and sends clicks and drags either to the layout editor
 * or to the button's own listeners. The flag is set even while the editor is shown; GameController
 * ignores it then, so code reading IsPressed directly has to make that check itself. The editor
 * expects the button as the selected object, so selection comes before each forwarded call.
 */
#include "game/character/GameButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/character/ControlOpacity.h"
#include "game/character/KeySettingWindow.h"

namespace game {

void GameButton::SetSize(float size) {
  if (auto* rect = GetComponent<engine::RectTransform>()) rect->SetSize({size, size});
}

bool GameButton::EditorShown() const {
  const KeySettingWindow* editor = keySettingWindow.Get();
  return editor != nullptr && editor->IsShown();
}

// The setting is read at this moment; a later change has to be applied to an enabled button
// separately.
void GameButton::OnEnable() { ApplyControlOpacity(gameObject(), StoredControlOpacity()); }

void GameButton::OnPointerDown(engine::PointerEventData&) { IsPressed = true; }

void GameButton::OnPointerUp(engine::PointerEventData&) { IsPressed = false; }

void GameButton::OnPointerClick(engine::PointerEventData& eventData) {
  if (EditorShown()) {
    eventData.SetSelectedObject(&gameObject());
    keySettingWindow->OnPointerClick(eventData);
    // A click that went to the editor must not also run the button's action.
    return;
  }
  onClick.Invoke();
}

void GameButton::OnDrag(engine::PointerEventData& eventData) {
  if (!EditorShown()) return;
  eventData.SetSelectedObject(&gameObject());
  keySettingWindow->OnDrag(eventData);
}

void GameButton::OnEndDrag(engine::PointerEventData& eventData) {
  if (!EditorShown()) return;
  eventData.SetSelectedObject(&gameObject());
  keySettingWindow->OnEndDrag(eventData);
}

void GameButton::Register(engine::ComponentRegistry& registry) { registry.Register<GameButton>("GameButton"); }

}  // namespace game
