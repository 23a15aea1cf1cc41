/*
 * Shows the chosen option in a caption and, while open, builds a temporary list of buttons as
 * children of the root canvas. `Show` first creates a transparent blocker that catches clicks
 * outside the list, then the list with one button for each option. Choosing an item or hitting the
 * blocker ends in `Hide`, which destroys both objects. `list_` doubles as the open state, so it
 * must be set and cleared together with them.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

// Closes the list of the dropdown it belongs to when clicked (it covers the canvas).
class DropdownBlocker : public Component, public IPointerClickHandler {
 public:
  Ref<Dropdown> owner;
  void OnPointerClick(PointerEventData&) override {
    if (Dropdown* dropdown = owner.Get()) dropdown->Hide();
  }
};

}  // namespace

void Dropdown::SetValue(int newValue) { Set(newValue, true); }

void Dropdown::SetValueWithoutNotify(int newValue) { Set(newValue, false); }

void Dropdown::Set(int newValue, bool notify) {
  // Out-of-range choices are pulled to the nearest option: with three options, 7 becomes 2 and -1
  // becomes 0. With no options the value is 0.
  newValue = options.empty() ? 0 : std::clamp(newValue, 0, static_cast<int>(options.size()) - 1);
  const bool changed = newValue != value;
  value = newValue;
  RefreshShownValue();
  // Runs last, so listeners find the new value stored and the caption refreshed. Choosing the
  // current value again notifies nobody.
  if (changed && notify) onValueChanged.Invoke(value);
}

void Dropdown::RefreshShownValue() {
  Text* caption = captionText.Get();
  if (caption == nullptr) return;
  // `value` and `options` are public and can be changed without passing through `Set`, so the
  // index is checked again; a bad one shows an empty caption.
  const bool valid = value >= 0 && value < static_cast<int>(options.size());
  caption->SetLiteral(valid ? options[static_cast<std::size_t>(value)] : std::string());
}

std::vector<GameObject*> Dropdown::Items() const {
  std::vector<GameObject*> items;
  for (const Ref<GameObject>& item : items_) {
    if (item) items.push_back(item.Get());
  }
  return items;
}

void Dropdown::Start() { RefreshShownValue(); }

void Dropdown::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  if (IsExpanded()) {
    Hide();
  } else {
    Show();
  }
}

void Dropdown::Show() {
  if (IsExpanded() || !IsActiveAndEnabled()) return;
  Canvas* canvas = UISystem::RootCanvasOf(gameObject());
  UISystem& system = UISystem::Of(GetEngine());
  const auto* own = GetComponent<RectTransform>();
  if (canvas == nullptr || own == nullptr) return;
  // The positions read below must come from a current layout, not from before recent changes.
  system.UpdateLayout();
  const std::optional<Affine2D> ownToScreen = system.LocalToScreen(gameObject());
  const std::optional<Affine2D> canvasToScreen = system.LocalToScreen(canvas->gameObject());
  if (!ownToScreen || !canvasToScreen) return;
  // The dropdown's bottom-left corner in the canvas's own units.
  const Affine2D ownToCanvas = canvasToScreen->Inverse() * *ownToScreen;
  const Vec2 corner = ownToCanvas.Apply(own->Rect().Min());
  // Measured between two transformed corners, so scaling between dropdown and canvas is counted: a
  // 300-unit rectangle scaled by 2 gives a list 600 units wide.
  const float width = (ownToCanvas.Apply({own->Rect().x + own->Rect().width, own->Rect().y}) - corner).Length();

  Engine& engine = GetEngine();
  Transform& root = canvas->transform();
  GameObject* blocker = engine.CreateObject("Blocker", &root);
  blocker->AddComponent<RectTransform>()->Stretch();
  // Fully transparent, so the image draws nothing, yet it still takes pointer hits because
  // `raycastTarget` stays on.
  blocker->AddComponent<Image>()->color = Color::Clear();
  blocker->AddComponent<DropdownBlocker>()->owner = this;
  blocker_ = blocker;

  GameObject* list = engine.CreateObject("Dropdown List", &root);
  auto* listRect = list->AddComponent<RectTransform>();
  // With its pivot at the top left, the list hangs down from the dropdown's bottom-left corner.
  listRect->pivot = {0.0f, 1.0f};
  listRect->Place({0.5f, 0.5f}, corner, {width, itemHeight * static_cast<float>(options.size())});
  list->AddComponent<Image>()->color = listColor;
  list_ = list;
  items_.clear();
  for (std::size_t i = 0; i < options.size(); ++i) {
    GameObject* item = engine.CreateObject("Item " + std::to_string(i), &list->transform());
    auto* itemRect = item->AddComponent<RectTransform>();
    itemRect->pivot = {0.0f, 1.0f};
    itemRect->anchorMin = {0.0f, 1.0f};
    itemRect->anchorMax = {1.0f, 1.0f};
    // Rows are stacked downwards from the list's top edge: at 90 units each, item 2 starts at
    // -180.
    itemRect->anchoredPosition = {0.0f, -itemHeight * static_cast<float>(i)};
    itemRect->sizeDelta = {0.0f, itemHeight};
    item->AddComponent<Image>()->color = static_cast<int>(i) == value ? selectedItemColor : listColor;
    auto* button = item->AddComponent<Button>();
    const int index = static_cast<int>(i);
    // The list is closed before the value changes, so `onValueChanged` listeners already see
    // `IsExpanded` as false.
    button->onClick.AddListener([this, index] {
      Hide();
      SetValue(index);
    });
    GameObject* label = engine.CreateObject("Item Label", &item->transform());
    auto* labelRect = label->AddComponent<RectTransform>();
    labelRect->Stretch();
    labelRect->sizeDelta = {-40.0f, 0.0f};
    auto* text = label->AddComponent<Text>();
    text->SetLiteral(options[i]);
    text->fontSize = itemFontSize;
    text->color = itemTextColor;
    text->alignment = TextAnchor::MiddleLeft;
    // Otherwise the label, drawn over the item, would take the hits meant for its button.
    text->raycastTarget = false;
    items_.emplace_back(item);
  }
}

void Dropdown::Hide() {
  if (GameObject* list = list_.Get()) Destroy(list);
  if (GameObject* blocker = blocker_.Get()) Destroy(blocker);
  // Cleared here so that `IsExpanded` turns false at once, whenever the destruction takes effect.
  list_ = nullptr;
  blocker_ = nullptr;
  items_.clear();
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  // The list and blocker hang under the canvas rather than under the dropdown, so they would stay
  // on screen without this.
  Hide();
}

void Dropdown::Register(ComponentRegistry& registry) {
  registry.Register<Dropdown>("Dropdown", [](FieldList<Dropdown>& fields) {
    AddSelectableFields(fields);
    fields.Add("options", &Dropdown::options)
        .Add("value", &Dropdown::value)
        .Add("itemHeight", &Dropdown::itemHeight)
        .Add("itemFontSize", &Dropdown::itemFontSize);
  });
}

}  // namespace engine
