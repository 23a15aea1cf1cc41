#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ComponentRegistry;
class ToggleGroup;

// An on/off switch; a click flips it. `graphic` (the check mark) shows while it is on. In a
// group, turning one on turns the others off, and unless the group allows it the one that
// is on cannot be switched off by a click.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  bool isOn = false;
  Ref<Graphic> graphic;
  UIEvent<bool> onValueChanged;

  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  void SetGroup(ToggleGroup* group);
  ToggleGroup* Group() const { return group_.Get(); }

  void OnPointerClick(PointerEventData& eventData) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  static void Register(ComponentRegistry& registry);

 private:
  void Set(bool value, bool notify);
  Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  const std::vector<Ref<Toggle>>& Toggles() const { return toggles_; }

  static void Register(ComponentRegistry& registry);

 private:
  friend class Toggle;
  void Add(Toggle* toggle);
  void Remove(Toggle* toggle);
  void NotifyOn(Toggle* toggle);
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
