/*
 * Builds window templates under a canvas and finds their parts by path, so that a window's
 * component can wire its widgets in code. The click and Wire helpers go through PartOf, which logs
 * a missing part and returns null; the listener is then not added, or the widget's pointer is left
 * null, and wiring carries on.
 */
#include "game/screens/common/WindowTemplate.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace game::screens {

engine::GameObject* InstantiateWindow(engine::GameObject& canvas, std::string_view path) {
  engine::GameObject* window = canvas.GetEngine().Instantiate(path, {}, 0.0f, &canvas.transform());
  if (window == nullptr) return nullptr;
  // Instantiate places the root in world space; a window stands where its anchors put it.
  window->transform().SetLocalPosition({});
  window->transform().SetLocalRotation(0.0f);
  return window;
}

engine::GameObject* PartOf(engine::GameObject& window, std::string_view path) {
  engine::Transform* part = window.transform().Find(path);
  if (part == nullptr) {
    engine::Log::Error("Window '" + window.Name() + "': its template has no part '" + std::string(path) + "'");
    return nullptr;
  }
  return &part->gameObject();
}

void SetColor(engine::Graphic& graphic, engine::Color color) {
  // colorText carries the template's colour until the graphic wakes; left in place, it would
  // replace the colour set on the next line.
  graphic.colorText.clear();
  graphic.color = color;
}

void OnClick(engine::GameObject& window, std::string_view path, std::function<void()> click) {
  // The listener is added to those the button already has, so wiring the same path twice runs both
  // clicks. Call it from code that runs once, such as Awake.
  if (auto* button = PartOf<engine::Button>(window, path)) button->onClick.AddListener(std::move(click));
}

void WireToggle(engine::Toggle& toggle) {
  // The paths start at the toggle itself, not at the window, so an error line names the toggle's
  // object.
  toggle.targetGraphic = PartOf<engine::Graphic>(toggle.gameObject(), "Background");
  toggle.graphic = PartOf<engine::Graphic>(toggle.gameObject(), "Background/Checkmark");
}

void WireScrollView(engine::ScrollRect& scroll) {
  scroll.viewport = PartOf<engine::RectTransform>(scroll.gameObject(), "Viewport");
  scroll.content = PartOf<engine::RectTransform>(scroll.gameObject(), "Viewport/Content");
}

void WireDropdown(engine::Dropdown& dropdown) {
  dropdown.captionText = PartOf<engine::Text>(dropdown.gameObject(), "Label");
}

void WireInputField(engine::InputField& field) {
  field.textComponent = PartOf<engine::Text>(field.gameObject(), "Text");
  field.placeholder = PartOf<engine::Text>(field.gameObject(), "Placeholder");
}

}  // namespace game::screens
