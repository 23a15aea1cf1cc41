/*
 * Turns touches on the on-screen controls into layout changes while the editor is shown. OnEnable
 * has to run first: it measures the canvas, loads the stored values into the toggle and slider,
 * and attaches the listeners. After that a drag moves a control and its end stores the place,
 * while a tap stores the next size and asks the controller to apply it. Touches are matched to
 * controls by object name, and dragging_ keeps a drag from also counting as a tap.
 */
#include "game/character/KeySettingWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"
#include "game/character/ControlNames.h"
#include "game/character/ControlOpacity.h"
#include "game/character/DirectionalKey.h"
#include "game/character/FixedJoystick.h"
#include "game/character/GameController.h"
#include "game/core/Managers.h"

namespace game {
void KeySettingWindow::Show() { gameObject().SetActive(true); }

// Clears the flag as well, because a window closed in the middle of a drag may never see that drag
// end.
void KeySettingWindow::Hide() {
  dragging_ = false;
  gameObject().SetActive(false);
}

// A window under an inactive parent counts as hidden, and so does one already being destroyed, so
// the touch handlers ignore both.
bool KeySettingWindow::IsShown() const { return gameObject().ActiveInHierarchy() && !gameObject().IsDestroying(); }

void KeySettingWindow::OnEnable() {
  SettingManager* settings = Managers::CurrentSetting();
  dragging_ = false;
  if (engine::RectTransform* canvas = canvasRect.Get()) {
    // The layout is brought up to date before the size is read; otherwise the scales and drag
    // limits could come from an old canvas size.
    engine::UISystem::Of(GetEngine()).UpdateLayout();
    canvasWidth = canvas->Size().x;
    canvasHeight = canvas->Size().y;
    // Converts pointer movement to canvas units: a canvas 1920 wide on a 960-pixel screen gives 2,
    // so a 10-pixel drag moves a control by 20.
    xScale = canvasWidth / static_cast<float>(engine::Screen::Width());
    yScale = canvasHeight / static_cast<float>(engine::Screen::Height());
  }
  if (engine::Toggle* toggle = joyStick.Get()) {
    // Set without notifying, since a listener kept from an earlier opening would treat loading the
    // stored value as a change of mode by the player.
    if (settings != nullptr) toggle->SetIsOnWithoutNotify(settings->JoyStick());
    // The window can be enabled many times, so the listener is added only when the toggle differs
    // from the one already listened to. Without this check each reopening would add another call
    // per change. The slider below follows the same rule.
    if (listenedToggle_.Get() != toggle) {
      if (engine::Toggle* old = listenedToggle_.Get()) old->onValueChanged.RemoveListener(toggleListener_);
      toggleListener_ = toggle->onValueChanged.AddListener([this](bool on) { OnModeChanged(on); });
      listenedToggle_ = toggle;
    }
  }
  if (engine::Slider* bar = slider.Get()) {
    if (settings != nullptr) bar->SetValueWithoutNotify(settings->Alpha());
    if (listenedSlider_.Get() != bar) {
      if (engine::Slider* old = listenedSlider_.Get()) old->onValueChanged.RemoveListener(sliderListener_);
      sliderListener_ = bar->onValueChanged.AddListener([this](float) { OnSliderChanged(); });
      listenedSlider_ = bar;
    }
  }
  if (GameController* controller = gameController.Get()) controller->SetKeySettingWindow(this);
}

// Both listeners capture this window, so they must be removed before it goes; a toggle or slider
// that outlives it would call into a destroyed object.
void KeySettingWindow::OnDestroy() {
  if (engine::Toggle* toggle = listenedToggle_.Get()) toggle->onValueChanged.RemoveListener(toggleListener_);
  if (engine::Slider* bar = listenedSlider_.Get()) bar->onValueChanged.RemoveListener(sliderListener_);
}

// The mode is stored before the controller is called, so whatever it reads from the settings is
// already the new choice. Without settings or a controller nothing changes.
void KeySettingWindow::OnModeChanged(bool joystickOn) {
  SettingManager* settings = Managers::CurrentSetting();
  GameController* controller = gameController.Get();
  if (settings == nullptr || controller == nullptr) return;
  settings->SetJoyStick(joystickOn);
  controller->UpdateDirectionalKeys();
  controller->SelectDirectionalKey();
}

// The comparison uses exact object names, so a control renamed in the scene stops reacting to
// drags. A left or right key without a parent also gives null, and the drag is ignored.
engine::GameObject* KeySettingWindow::Moved(engine::GameObject& selected) const {
  const std::string& name = selected.Name();
  if (name == ControlNames::JUMP || name == ControlNames::WEAPON || name == ControlNames::SLIDE ||
      name == ControlNames::CHAT || name == ControlNames::JOYSTICK) {
    return &selected;
  }
  if (name == ControlNames::LEFT || name == ControlNames::RIGHT) {
    engine::Transform* group = selected.transform().Parent();
    return group != nullptr ? &group->gameObject() : nullptr;
  }
  return nullptr;
}

void KeySettingWindow::OnDrag(engine::PointerEventData& eventData) {
  engine::GameObject* selected = eventData.selectedObject();
  if (!IsShown() || selected == nullptr) return;
  engine::GameObject* moved = Moved(*selected);
  if (moved == nullptr) return;
  // Set only once a movable control is found. While it is set, OnPointerClick drops clicks, so a
  // drag does not also change the size.
  dragging_ = true;
  engine::Transform& place = moved->transform();
  const engine::Vec3 old = place.LocalPosition();
  // The limits scale with the canvas: at 2000 by 1000 units x stays within -1000 to 1000 and y
  // within -140 to 860. Only the control's origin is limited, not its edges.
  const float x = std::clamp(old.x + eventData.delta.x * xScale, MIN_X * canvasWidth, MAX_X * canvasWidth);
  const float y = std::clamp(old.y + eventData.delta.y * yScale, MIN_Y * canvasHeight, MAX_Y * canvasHeight);
  place.SetLocalPosition({x, y, 0.0f});
}

// Stores the final place once, when the drag ends; OnDrag only moves the object.
void KeySettingWindow::OnEndDrag(engine::PointerEventData& eventData) {
  engine::GameObject* selected = eventData.selectedObject();
  SettingManager* settings = Managers::CurrentSetting();
  // Cleared ahead of the early returns, so an ending that stores nothing still lets later taps
  // through.
  dragging_ = false;
  if (!IsShown() || selected == nullptr || settings == nullptr) return;
  engine::GameObject* moved = Moved(*selected);
  if (moved == nullptr) return;
  const std::string& name = selected->Name();
  const engine::Vec3 position = moved->transform().LocalPosition();
  if (name == ControlNames::JUMP) {
    settings->SetJumpPosition(position);
  } else if (name == ControlNames::WEAPON) {
    settings->SetWeaponPosition(position);
  } else if (name == ControlNames::SLIDE) {
    settings->SetSlidePosition(position);
  } else if (name == ControlNames::CHAT) {
    settings->SetChatPosition(position);
  } else if (GameController* controller = gameController.Get()) {
    // The joystick and the keys share one stored place: that of whichever is in use.
    engine::Component* shown = settings->JoyStick() ? static_cast<engine::Component*>(controller->joyStick.Get())
                                                    : static_cast<engine::Component*>(controller->directionalKey.Get());
    // Reads the place from the component in use rather than from the touched object, and leaves
    // the stored place alone if that component is missing.
    if (shown != nullptr) settings->SetDirectionalPosition(shown->transform().LocalPosition());
  }
}

// Each branch stores the new size first and then has the controller refresh that control. Without
// a controller the size is still saved.
void KeySettingWindow::OnPointerClick(engine::PointerEventData& eventData) {
  engine::GameObject* selected = eventData.selectedObject();
  SettingManager* settings = Managers::CurrentSetting();
  GameController* controller = gameController.Get();
  if (!IsShown() || selected == nullptr || settings == nullptr || dragging_) return;
  const std::string& name = selected->Name();
  if (name == ControlNames::JUMP) {
    // Sizes wrap around: 350 goes to 400, then 400 back to 200. A stored size outside the list,
    // such as 310, also goes to 200.
    settings->SetJumpSize(NextSize(playSizes, settings->JumpSize()));
    if (controller != nullptr) controller->UpdateJumpKey();
  } else if (name == ControlNames::WEAPON) {
    settings->SetWeaponSize(NextSize(playSizes, settings->WeaponSize()));
    if (controller != nullptr) controller->UpdateWeaponKey();
  } else if (name == ControlNames::SLIDE) {
    settings->SetSlideSize(NextSize(playSizes, settings->SlideSize()));
    if (controller != nullptr) controller->UpdateSlideKey();
  } else if (name == ControlNames::CHAT) {
    settings->SetChatSize(NextSize(chatSizes, settings->ChatSize()));
    if (controller != nullptr) controller->UpdateChatKey();
  } else if (name == ControlNames::JOYSTICK || name == ControlNames::LEFT || name == ControlNames::RIGHT) {
    // The joystick and both keys share one stored size, so a tap on any of them changes it for
    // both steering modes.
    settings->SetDirectionalSize(NextSize(direcSizes, settings->DirectionalSize()));
    if (controller != nullptr) controller->UpdateDirectionalKeys();
  }
}

// Changes only the live controls; callers store the value in the settings themselves.
void KeySettingWindow::ApplyOpacity(float alpha) {
  if (GameController* controller = gameController.Get()) ApplyControlOpacity(controller->gameObject(), alpha);
}

void KeySettingWindow::OnSliderChanged() {
  SettingManager* settings = Managers::CurrentSetting();
  engine::Slider* bar = slider.Get();
  if (settings == nullptr || bar == nullptr) return;
  settings->SetAlpha(bar->value);
  ApplyOpacity(bar->value);
}

void KeySettingWindow::Reset() {
  SettingManager* settings = Managers::CurrentSetting();
  if (settings == nullptr) return;
  settings->SetAlpha(DEFAULT_ALPHA);
  // The slider moves without notifying, so OnSliderChanged does not run and the opacity has to be
  // applied directly.
  if (engine::Slider* bar = slider.Get()) bar->SetValueWithoutNotify(DEFAULT_ALPHA);
  ApplyOpacity(DEFAULT_ALPHA);
  // The stored layout is reset before the controller refreshes, because the refresh places and
  // sizes the controls from the settings.
  settings->ResetKeys();
  if (GameController* controller = gameController.Get()) controller->UpdateAllKeys();
}

void KeySettingWindow::Register(engine::ComponentRegistry& registry) {
  registry.Register<KeySettingWindow>("KeySettingWindow");
}

}  // namespace game
