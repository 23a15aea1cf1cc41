/*
 * Builds ready-wired interface elements in code. Below the canvas, each builder gets its
 * GameObject from CreateElement, directly or through another builder, then adds components and
 * children and connects the references the main component needs. In the composite controls, inner
 * parts and fonts are mostly sized from the height in `place`, so they grow with the control.
 * Children are made back to front, because the layout pass visits a parent before its children and
 * drawing follows that order.
 */
#include "engine/ui/UIBuilder.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

Canvas* CreateCanvas(Engine& engine, std::string name, int sortingOrder) {
  GameObject* object = engine.CreateObject(std::move(name));
  object->SetLayer(5);  // "UI"
  // The canvas needs this beside it: UISystem::LayOutCanvas lays out nothing for a canvas without
  // a RectTransform.
  object->AddComponent<RectTransform>();
  auto* canvas = object->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  return canvas;
}

GameObject* CreateElement(GameObject& parent, std::string name, const Place& place) {
  GameObject* object = parent.GetEngine().CreateObject(std::move(name), &parent.transform());
  // Takes over the parent's layer, so a tree built under a CreateCanvas canvas stays on that
  // canvas's layer.
  object->SetLayer(parent.Layer());
  object->AddComponent<RectTransform>()->Place(place.anchor, place.position, place.size);
  return object;
}

GameObject* CreateStretched(GameObject& parent, std::string name) {
  GameObject* object = CreateElement(parent, std::move(name), {});
  object->GetComponent<RectTransform>()->Stretch();
  return object;
}

Image* CreateImage(GameObject& parent, std::string name, const Place& place, Color color, std::string texturePath) {
  auto* image = CreateElement(parent, std::move(name), place)->AddComponent<Image>();
  image->color = color;
  image->texturePath = std::move(texturePath);
  return image;
}

Text* CreateText(GameObject& parent, std::string name, const Place& place, std::string text, int fontSize, Color color,
                 TextAnchor alignment) {
  auto* label = CreateElement(parent, std::move(name), place)->AddComponent<Text>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = alignment;
  // UISystem::RaycastAll passes over graphics without raycastTarget, so a label lets the press
  // reach what lies beneath it.
  label->raycastTarget = false;
  return label;
}

Button* CreateButton(GameObject& parent, std::string name, const Place& place, std::string label, Color background,
                     std::string texturePath) {
  Image* image = CreateImage(parent, std::move(name), place, background, std::move(texturePath));
  auto* button = image->gameObject().AddComponent<Button>();
  if (!label.empty()) {
    GameObject* text = CreateStretched(image->gameObject(), "Text");
    auto* caption = text->AddComponent<Text>();
    caption->text = std::move(label);
    // 45% of the button's height, cut to a whole number: a height of 50 gives 22.5 and so a font
    // size of 22.
    caption->fontSize = static_cast<int>(place.size.y * 0.45f);
    caption->alignment = TextAnchor::MiddleCenter;
    caption->raycastTarget = false;
  }
  return button;
}

Toggle* CreateToggle(GameObject& parent, std::string name, const Place& place, std::string label, bool isOn) {
  GameObject* root = CreateElement(parent, std::move(name), place);
  const float box = place.size.y;
  // For a row of 300 by 40 the box is 40 square with its pivot 20 from the left edge, and the
  // check mark inside it is 24 square.
  Image* background =
      CreateImage(*root, "Background", {{0.0f, 0.5f}, {box * 0.5f, 0.0f}, {box, box}}, Color::FromBytes(240, 240, 240));
  Image* check = CreateImage(background->gameObject(), "Checkmark", {{0.5f, 0.5f}, {}, {box * 0.6f, box * 0.6f}},
                             Color::FromBytes(40, 160, 90));
  check->raycastTarget = false;
  // In the same row the gap is 60, which leaves a label 240 wide; its position is 60 + 120 = 180,
  // so with a central pivot it runs from 60 to the row's end at 300.
  const float gap = box * 1.5f;
  CreateText(*root, "Label", {{0.0f, 0.5f}, {gap + (place.size.x - gap) * 0.5f, 0.0f}, {place.size.x - gap, box}},
             std::move(label), static_cast<int>(box * 0.6f), Color::White(), TextAnchor::MiddleLeft);
  // The whole row takes the press.
  auto* hit = root->AddComponent<Image>();
  hit->color = Color::Clear();
  auto* toggle = root->AddComponent<Toggle>();
  toggle->targetGraphic = background;
  toggle->graphic = check;
  // Writes the field itself, so no listener runs; Toggle::LateUpdate brings the check mark into
  // line.
  toggle->isOn = isOn;
  return toggle;
}

Slider* CreateSlider(GameObject& parent, std::string name, const Place& place, float minValue, float maxValue,
                     float value) {
  Image* track = CreateImage(parent, std::move(name), place, Color::FromBytes(60, 60, 70));
  GameObject* fill = CreateElement(track->gameObject(), "Fill", {});
  auto* fillRect = fill->GetComponent<RectTransform>();
  // Clears the default 100 by 100 of Place, so the fill has no size beyond what its anchors span.
  fillRect->sizeDelta = {};
  fill->AddComponent<Image>()->color = Color::FromBytes(90, 170, 250);
  fill->GetComponent<Image>()->raycastTarget = false;
  // The knob stands out over the track: for a height of 20 it is 32 across.
  const float knob = place.size.y * 1.6f;
  Image* handle =
      CreateImage(track->gameObject(), "Handle", {{0.0f, 0.5f}, {}, {knob, knob}}, Color::White(), "ui/knob.png");
  // With the fill and the handle out of the raycast, a press lands on the track, which carries the
  // Slider.
  handle->raycastTarget = false;
  auto* handleRect = handle->GetComponent<RectTransform>();
  // sizeDelta counts on top of the span of the anchors: once the vertical ones cover a track of
  // 20, the 12 set here makes 32 again and the knob stays round.
  handleRect->sizeDelta = {knob, knob - place.size.y};
  auto* slider = track->gameObject().AddComponent<Slider>();
  slider->minValue = minValue;
  slider->maxValue = maxValue;
  slider->fillRect = fillRect;
  slider->handleRect = handleRect;
  // Comes last, so the setter finds the limits and both rects in place.
  slider->SetValueWithoutNotify(value);
  return slider;
}

Dropdown* CreateDropdown(GameObject& parent, std::string name, const Place& place, std::vector<std::string> options) {
  Image* background = CreateImage(parent, std::move(name), place, Color::FromBytes(245, 245, 245));
  Text* caption = CreateText(background->gameObject(), "Label", {}, "", static_cast<int>(place.size.y * 0.45f),
                             Color::FromBytes(30, 30, 30), TextAnchor::MiddleLeft);
  auto* captionRect = caption->GetComponent<RectTransform>();
  captionRect->Stretch();
  // 40 narrower than the background, which with a central pivot leaves 20 free on each side; the
  // arrow sits at the right end.
  captionRect->sizeDelta = {-40.0f, 0.0f};
  CreateText(background->gameObject(), "Arrow",
             {{1.0f, 0.5f}, {-place.size.y * 0.5f, 0.0f}, {place.size.y, place.size.y}}, "▼",
             static_cast<int>(place.size.y * 0.4f), Color::FromBytes(60, 60, 60));
  auto* dropdown = background->gameObject().AddComponent<Dropdown>();
  dropdown->options = std::move(options);
  dropdown->captionText = caption;
  dropdown->itemHeight = place.size.y;
  dropdown->itemFontSize = static_cast<int>(place.size.y * 0.45f);
  // Comes after the options and captionText are set, so the refresh finds both.
  dropdown->RefreshShownValue();
  return dropdown;
}

InputField* CreateInputField(GameObject& parent, std::string name, const Place& place, std::string placeholder) {
  Image* background = CreateImage(parent, std::move(name), place, Color::White());
  const int fontSize = static_cast<int>(place.size.y * 0.45f);
  Text* hint = CreateText(background->gameObject(), "Placeholder", {}, std::move(placeholder), fontSize,
                          Color::FromBytes(150, 150, 150), TextAnchor::MiddleLeft);
  Text* text = CreateText(background->gameObject(), "Text", {}, "", fontSize, Color::FromBytes(20, 20, 20),
                          TextAnchor::MiddleLeft);
  // The hint and the typed text get the same rect, font size and alignment, so the text appears
  // exactly where the hint was. With a central pivot the inset is 20 on each side and 10 above and
  // below.
  for (Text* label : {hint, text}) {
    auto* rect = label->GetComponent<RectTransform>();
    rect->Stretch();
    rect->sizeDelta = {-40.0f, -20.0f};
  }
  auto* field = background->gameObject().AddComponent<InputField>();
  field->textComponent = text;
  field->placeholder = hint;
  return field;
}

ScrollRect* CreateScrollView(GameObject& parent, std::string name, const Place& place) {
  Image* frame = CreateImage(parent, std::move(name), place, Color::FromBytes(20, 24, 32, 200));
  GameObject* viewport = CreateStretched(frame->gameObject(), "Viewport");
  viewport->AddComponent<RectMask>();
  auto* hit = viewport->AddComponent<Image>();
  // An unseen image filling the viewport gives a press between the rows something to hit.
  hit->color = Color::Clear();
  GameObject* content = CreateElement(*viewport, "Content", {});
  auto* contentRect = content->GetComponent<RectTransform>();
  // Both anchors lie on the parent's top edge and span its width, so the content is as wide as the
  // viewport; with the pivot on top as well, added height extends downwards.
  contentRect->anchorMin = {0.0f, 1.0f};
  contentRect->anchorMax = {1.0f, 1.0f};
  contentRect->pivot = {0.5f, 1.0f};
  contentRect->sizeDelta = {0.0f, 0.0f};
  auto* layout = content->AddComponent<VerticalLayoutGroup>();
  layout->childForceExpandHeight = false;
  layout->spacing = 10.0f;
  layout->paddingLeft = layout->paddingRight = layout->paddingTop = layout->paddingBottom = 10.0f;
  // A value other than 0 turns the fit on: UISystem::Visit then sets the height to the preferred
  // one, which replaces the 0 above as rows are added.
  content->AddComponent<ContentSizeFitter>()->verticalFit = 1;
  auto* scroll = frame->gameObject().AddComponent<ScrollRect>();
  scroll->viewport = viewport->GetComponent<RectTransform>();
  scroll->content = contentRect;
  return scroll;
}

// Needs a scroll view whose content is set, as CreateScrollView leaves it.
GameObject& ScrollContent(ScrollRect& scroll) { return scroll.content->gameObject(); }

}  // namespace engine::ui
