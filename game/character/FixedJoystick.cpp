#include "game/character/FixedJoystick.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/character/ControlNames.h"
#include "game/character/KeySettingWindow.h"

namespace game {

void FixedJoystick::Awake() {
  if (!handle) {
    if (engine::Transform* child = transform().Find(ControlNames::HANDLE)) {
      handle = child->gameObject().GetComponent<engine::RectTransform>();
    }
  }
}

bool FixedJoystick::EditorShown() const {
  const KeySettingWindow* editor = keySettingWindow.Get();
  return editor != nullptr && editor->IsShown();
}

float FixedJoystick::Horizontal() const { return EditorShown() ? 0.0f : input_.x; }
float FixedJoystick::Vertical() const { return EditorShown() ? 0.0f : input_.y; }
// Built from the two accessors so that the editor check applies here too.
engine::Vec2 FixedJoystick::Direction() const { return {Horizontal(), Vertical()}; }

void FixedJoystick::SetSize(float size) {
  if (auto* rect = GetComponent<engine::RectTransform>()) rect->SetSize({size, size});
  if (engine::RectTransform* knob = handle.Get()) knob->SetSize({size * 0.25f, size * 0.25f});
}

void FixedJoystick::Follow(const engine::PointerEventData& eventData) {
  const auto* rect = GetComponent<engine::RectTransform>();
  if (rect == nullptr) return;
  const std::optional<engine::Vec2> local =
      engine::UISystem::Of(GetEngine()).ScreenToLocal(gameObject(), eventData.position);
  if (!local) return;
  const engine::Vec2 radius = rect->Size() * 0.5f;
  if (radius.x <= 0.0f || radius.y <= 0.0f) return;
  const engine::Vec2 centre = rect->Rect().Center();
  engine::Vec2 input{(local->x - centre.x) / radius.x, (local->y - centre.y) / radius.y};
  const float length = input.Length();
  if (length <= deadZone) {
    input = {};
  } else if (length > 1.0f) {
    input = input / length;
  }
  input_ = input;
  if (engine::RectTransform* knob = handle.Get()) {
    knob->anchorMin = knob->anchorMax = {0.5f, 0.5f};
    knob->anchoredPosition = {input.x * radius.x * handleRange, input.y * radius.y * handleRange};
  }
}

void FixedJoystick::Release() {
  input_ = {};
  if (engine::RectTransform* knob = handle.Get()) knob->anchoredPosition = {};
}

void FixedJoystick::OnPointerDown(engine::PointerEventData& eventData) { Follow(eventData); }

void FixedJoystick::OnPointerUp(engine::PointerEventData&) { Release(); }

void FixedJoystick::OnPointerClick(engine::PointerEventData& eventData) {
  KeySettingWindow* editor = keySettingWindow.Get();
  if (editor == nullptr) return;
  eventData.SetSelectedObject(&gameObject());
  editor->OnPointerClick(eventData);
}

void FixedJoystick::OnDrag(engine::PointerEventData& eventData) {
  // Runs before the editor check, so the handle follows the finger in both cases.
  Follow(eventData);
  if (!EditorShown()) return;
  eventData.SetSelectedObject(&gameObject());
  keySettingWindow->OnDrag(eventData);
}

void FixedJoystick::OnEndDrag(engine::PointerEventData& eventData) {
  if (!EditorShown()) return;
  eventData.SetSelectedObject(&gameObject());
  keySettingWindow->OnEndDrag(eventData);
}

// Without this, a joystick switched off under a finger, as GameController::SelectDirectionalKey
// may do, would come back with its old input.
void FixedJoystick::OnDisable() { Release(); }

void FixedJoystick::Register(engine::ComponentRegistry& registry) {
  registry.Register<FixedJoystick>("FixedJoystick", [](engine::FieldList<FixedJoystick>& fields) {
    fields.Add("handleRange", &FixedJoystick::handleRange).Add("deadZone", &FixedJoystick::deadZone);
  });
}

}  // namespace game
