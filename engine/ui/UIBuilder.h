#pragma once

#include <string>
#include <vector>

#include "engine/base/Vector.h"
#include "engine/render/Color.h"
#include "engine/text/TextLayout.h"

namespace engine {

class Button;
class Canvas;
class Dropdown;
class Engine;
class GameObject;
class Image;
class InputField;
class RectTransform;
class ScrollRect;
class Slider;
class Text;
class Toggle;

// Building user interfaces in code. Every element gets a RectTransform anchored at
// `anchor` of its parent, its pivot at `position` (canvas units) from there, of `size`.
namespace ui {

struct Place {
  Vec2 anchor{0.5f, 0.5f};
  Vec2 position;
  Vec2 size{100.0f, 100.0f};
};

// A screen-space canvas at the reference resolution.
Canvas* CreateCanvas(Engine& engine, std::string name, int sortingOrder = 0);
GameObject* CreateElement(GameObject& parent, std::string name, const Place& place);
// An element filling its parent.
GameObject* CreateStretched(GameObject& parent, std::string name);
Image* CreateImage(GameObject& parent, std::string name, const Place& place, Color color, std::string texturePath = {});
Text* CreateText(GameObject& parent, std::string name, const Place& place, std::string text, int fontSize,
                 Color color = Color::White(), TextAnchor alignment = TextAnchor::MiddleCenter);
// A button with a background image and a centred label (no label when `label` is empty).
Button* CreateButton(GameObject& parent, std::string name, const Place& place, std::string label,
                     Color background = Color::FromBytes(70, 110, 200), std::string texturePath = {});
// A box with a check mark and a label to its right.
Toggle* CreateToggle(GameObject& parent, std::string name, const Place& place, std::string label, bool isOn);
// A track, its fill and a round handle.
Slider* CreateSlider(GameObject& parent, std::string name, const Place& place, float minValue, float maxValue,
                     float value);
Dropdown* CreateDropdown(GameObject& parent, std::string name, const Place& place, std::vector<std::string> options);
InputField* CreateInputField(GameObject& parent, std::string name, const Place& place, std::string placeholder);
// A clipped viewport and a content element (top-anchored, growing with a vertical layout of
// its children); add rows to ScrollContent().
ScrollRect* CreateScrollView(GameObject& parent, std::string name, const Place& place);
GameObject& ScrollContent(ScrollRect& scroll);

}  // namespace ui
}  // namespace engine
