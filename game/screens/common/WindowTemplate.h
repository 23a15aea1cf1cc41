#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Color.h"

namespace engine {
class Dropdown;
class Graphic;
class InputField;
class ScrollRect;
class Toggle;
}  // namespace engine

namespace game::screens {

// A menu window is a template under assets/UI/Windows/: its tree, places, colours and text
// keys, built from the shared chrome of assets/UI/Windows/Chrome/ (Window: the dim veil and
// the panel "Background"; Title, CloseButton, ActionButton, Toggle, ScrollView). Its
// behaviour is the component on the template's root, which finds its parts by path when it
// wakes and wires their listeners there. The window is built inactive, so that Awake runs at
// the first SetActive(true): a Show() activates the window before it touches its parts.
//
// Builds the window template `path` as the last child of `canvas`. Null (the engine has logged
// why) when the template cannot be built.
engine::GameObject* InstantiateWindow(engine::GameObject& canvas, std::string_view path);

// The same, returning the window's component T; null, with one error line, when the root has none.
template <class T>
T* InstantiateWindow(engine::GameObject& canvas, std::string_view path) {
  engine::GameObject* window = InstantiateWindow(canvas, path);
  if (window == nullptr) return nullptr;
  T* component = window->GetComponent<T>();
  if (component == nullptr) engine::Log::Error("Window template '" + std::string(path) + "' has no window component");
  return component;
}

// The object at `path` below `window`, shown or not; null, with one error line naming the
// window and the path, when the template has no such part.
engine::GameObject* PartOf(engine::GameObject& window, std::string_view path);

// The component T on the object at `path` below `window`; null, with one error line, when the
// part or its component is missing.
template <class T>
T* PartOf(engine::GameObject& window, std::string_view path) {
  engine::GameObject* part = PartOf(window, path);
  if (part == nullptr) return nullptr;
  T* component = part->GetComponent<T>();
  if (component == nullptr) {
    engine::Log::Error("Window '" + window.Name() + "': part '" + std::string(path) + "' lacks the component it needs");
  }
  return component;
}

// Sets a graphic's colour for good: a template's colour is applied when the graphic wakes,
// which for a part not yet shown comes later and would undo a colour set now.
void SetColor(engine::Graphic& graphic, engine::Color color);

// Runs `click` when the button at `path` below `window` is clicked.
void OnClick(engine::GameObject& window, std::string_view path, std::function<void()> click);

// Points a toggle built from Chrome/Toggle at its box ("Background") and check mark.
void WireToggle(engine::Toggle& toggle);
// Points a scroll view built from Chrome/ScrollView at its "Viewport" and "Viewport/Content".
void WireScrollView(engine::ScrollRect& scroll);
// Points a dropdown built from Chrome/Dropdown at its caption "Label".
void WireDropdown(engine::Dropdown& dropdown);
// Points an input field built from Chrome/InputField at its "Text" and "Placeholder".
void WireInputField(engine::InputField& field);

}  // namespace game::screens
