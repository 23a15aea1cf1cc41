#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ComponentRegistry;
class Text;

// A choice among `options`. A click opens the list under the dropdown, over everything else
// on its canvas; a click on an item chooses it, a click anywhere else closes the list.
class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  std::vector<std::string> options;
  int value = 0;
  Ref<Text> captionText;
  UIEvent<int> onValueChanged;
  float itemHeight = 90.0f;  // canvas units
  int itemFontSize = 44;     // canvas units
  Color listColor = Color::FromBytes(250, 250, 250);
  Color selectedItemColor = Color::FromBytes(200, 220, 255);
  Color itemTextColor = Color::FromBytes(30, 30, 30);

  void SetValue(int newValue);
  void SetValueWithoutNotify(int newValue);
  void RefreshShownValue();

  void Show();
  void Hide();
  bool IsExpanded() const { return static_cast<bool>(list_); }
  // The open list's items, top first (empty while closed).
  std::vector<GameObject*> Items() const;

  void OnPointerClick(PointerEventData& eventData) override;
  void Start() override;
  void OnDisable() override;

  static void Register(ComponentRegistry& registry);

 private:
  void Set(int newValue, bool notify);

  Ref<GameObject> list_;
  Ref<GameObject> blocker_;
  std::vector<Ref<GameObject>> items_;
};

}  // namespace engine
