/*
 * Keeps a toggle's state, its check mark and its group in step. Setters and clicks meet in Set,
 * which applies the group's rule, stores the value, lets the group turn the others off and then
 * tells the listeners. A toggle joins its group's list in OnEnable, or in SetGroup when already
 * active, and leaves it in OnDisable.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"

namespace engine {

void Toggle::SetIsOn(bool value) { Set(value, true); }

void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
  ToggleGroup* group = group_.Get();
  // In a group that needs one toggle on, the one that is on stays on.
  if (!value && isOn && group != nullptr && !group->allowSwitchOff && IsActiveAndEnabled()) value = true;
  if (value == isOn) return;
  isOn = value;
  // isOn is already true here. The others are turned off first, so their listeners hear false
  // before this toggle's own hear true.
  if (isOn && group != nullptr) group->NotifyOn(this);
  if (Graphic* check = graphic.Get()) check->SetEnabled(isOn);
  if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.Get()) old->Remove(this);
  group_ = group;
  // An inactive toggle joins later, in OnEnable.
  if (group != nullptr && IsActiveAndEnabled()) group->Add(this);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::OnEnable() {
  if (ToggleGroup* group = group_.Get()) group->Add(this);
  if (Graphic* check = graphic.Get()) check->SetEnabled(isOn);
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* group = group_.Get()) group->Remove(this);
}

void Toggle::LateUpdate() {
  Selectable::LateUpdate();
  // isOn is public and can be written without Set; this catches the check mark up, but sends no
  // event and does not tell the group.
  if (Graphic* check = graphic.Get(); check != nullptr && check->Enabled() != isOn) check->SetEnabled(isOn);
}

void Toggle::Register(ComponentRegistry& registry) {
  registry.Register<Toggle>("Toggle", [](FieldList<Toggle>& fields) {
    AddSelectableFields(fields);
    fields.Add("isOn", &Toggle::isOn);
  });
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (const Ref<Toggle>& toggle : toggles_) {
    if (toggle && toggle->isOn) on.push_back(toggle.Get());
  }
  return on;
}

void ToggleGroup::Add(Toggle* toggle) {
  if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(toggle)) == toggles_.end()) toggles_.emplace_back(toggle);
  // A toggle that joins while on wins over the members already on.
  if (toggle->isOn) NotifyOn(toggle);
}

void ToggleGroup::Remove(Toggle* toggle) {
  // Drops references to destroyed toggles in the same pass.
  std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

void ToggleGroup::NotifyOn(Toggle* toggle) {
  // Works on a copy, since a listener run below may enable or disable toggles and so change
  // toggles_.
  const std::vector<Ref<Toggle>> members = toggles_;
  for (const Ref<Toggle>& other : members) {
    if (!other || other.Get() == toggle || !other->isOn) continue;
    // Turned off directly: the rule that keeps one toggle on does not apply to this switch.
    other->isOn = false;
    if (Graphic* check = other->graphic.Get()) check->SetEnabled(false);
    other->onValueChanged.Invoke(false);
  }
}

void ToggleGroup::Register(ComponentRegistry& registry) {
  registry.Register<ToggleGroup>("ToggleGroup", [](FieldList<ToggleGroup>& fields) {
    fields.Add("allowSwitchOff", &ToggleGroup::allowSwitchOff);
  });
}

}  // namespace engine
