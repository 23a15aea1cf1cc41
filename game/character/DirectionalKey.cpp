/*
 * Turns the pressed flags of two child buttons into one horizontal value. The buttons set the
 * flags on pointer events and FixedUpdate polls them, so a press or a ClearPressed shows in
 * `Horizontal` from the next fixed step on. A missing button is skipped everywhere and counts as
 * not held.
 */
#include "game/character/DirectionalKey.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/character/ControlNames.h"
#include "game/character/GameButton.h"
#include "game/character/KeySettingWindow.h"

namespace game {

void DirectionalKey::Awake() {
  const std::string_view names[2] = {ControlNames::LEFT, ControlNames::RIGHT};
  for (std::size_t i = 0; i < btns.size(); ++i) {
    // A button that was set beforehand wins over the child of that name.
    if (btns[i]) continue;
    if (engine::Transform* child = transform().Find(names[i])) btns[i] = child->gameObject().GetComponent<GameButton>();
  }
}

void DirectionalKey::SetSize(float size) {
  if (auto* rect = GetComponent<engine::RectTransform>()) rect->SetSize({size, size});
}

void DirectionalKey::ClearPressed() {
  for (const auto& button : btns) {
    if (button) button->IsPressed = false;
  }
}

// Hands the window to both keys, since it is the buttons that receive the clicks and drags; null
// detaches them.
void DirectionalKey::SetKeySettingWindow(KeySettingWindow* window) {
  for (const auto& button : btns) {
    if (button) button->keySettingWindow = window;
  }
}

void DirectionalKey::FixedUpdate() {
  const bool left = btns[0] && btns[0]->IsPressed;
  const bool right = btns[1] && btns[1]->IsPressed;
  Horizontal = left ? -1.0f : (right ? 1.0f : 0.0f);
}

void DirectionalKey::Register(engine::ComponentRegistry& registry) {
  registry.Register<DirectionalKey>("DirectionalKey");
}

}  // namespace game
