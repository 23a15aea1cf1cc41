/*
 * Joins the on-screen controls, the keyboard and the stored settings into the input the game asks
 * for. FindControls fills the references by object name, Awake then picks joystick or keys and
 * lays everything out, and Start ties the chat button to the scene's chat box or removes it.
 * Queries such as Horizontal and IsJumpPressed are computed on each call from the current state of
 * the controls, and read as no input while the layout editor is shown. Layout and mode changes do
 * nothing without settings, leaving the controls as built.
 */
#include "game/character/GameController.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/character/ChatPanel.h"
#include "game/character/ControlNames.h"
#include "game/character/DirectionalKey.h"
#include "game/character/FixedJoystick.h"
#include "game/character/GameButton.h"
#include "game/character/KeySettingWindow.h"
#include "game/character/WeaponButton.h"
#include "game/core/CircleBar.h"
#include "game/core/Managers.h"

namespace game {
namespace {

// Searches depth first, the root included. An object with the right name but no T yields null and
// its own children are not searched, though the search goes on among its siblings.
template <class T>
T* FindNamed(engine::Transform& root, std::string_view name) {
  // Destroyed objects can still hang in the tree for a while, so they are skipped with everything
  // below them.
  if (root.gameObject().IsDestroying()) return nullptr;
  if (root.gameObject().Name() == name) return root.gameObject().GetComponent<T>();
  for (engine::Transform* child : root.Children()) {
    if (T* found = FindNamed<T>(*child, name)) return found;
  }
  return nullptr;
}

void Place(engine::Component* control, engine::Vec3 position) {
  if (control != nullptr) control->transform().SetLocalPosition(position);
}

}  // namespace

// Fills only references that are empty, so it is cheap to repeat and keeps controls set by hand.
// Public methods call it first because they may be used before Awake has run.
void GameController::FindControls() {
  engine::Transform& root = transform();
  if (!joyStick) joyStick = FindNamed<FixedJoystick>(root, ControlNames::JOYSTICK);
  if (!directionalKey) directionalKey = FindNamed<DirectionalKey>(root, ControlNames::DIRECTIONAL_KEY);
  if (!slideBtn) slideBtn = FindNamed<GameButton>(root, ControlNames::SLIDE);
  if (!jumpBtn) jumpBtn = FindNamed<GameButton>(root, ControlNames::JUMP);
  if (!weaponBtn) weaponBtn = FindNamed<WeaponButton>(root, ControlNames::WEAPON);
  // Once Start has removed the chat button, the flag stops any further search for it.
  if (!chatBtn && !chatRemoved_) chatBtn = FindNamed<GameButton>(root, ControlNames::CHAT);
}

void GameController::Awake() {
  FindControls();
  // The mode is chosen before the layout, but UpdateAllKeys places the joystick and the keys
  // alike, hidden or not.
  SelectDirectionalKey();
  UpdateAllKeys();
}

void GameController::Start() {
  IChatPanel* panel = nullptr;
  for (engine::GameObject* root : GetEngine().RootObjects()) {
    if ((panel = root->GetComponentInChildren<IChatPanel>()) != nullptr) break;
  }
  GameButton* chat = chatBtn.Get();
  if (panel != nullptr) {
    // Kept as a component reference rather than a bare interface pointer, so the listener can
    // notice when the chat box is gone; it casts back on each click.
    chatPanel_ = dynamic_cast<engine::Component*>(panel);
    if (chat != nullptr) {
      chat->onClick.AddListener([this] {
        if (EditorShown()) return;
        if (auto* open = dynamic_cast<IChatPanel*>(chatPanel_.Get())) open->FocusChat();
      });
    }
  } else if (chat != nullptr && !chat->keySettingWindow) {
    engine::Destroy(&chat->gameObject());
    chatBtn = nullptr;
    chatRemoved_ = true;
  }
}

bool GameController::EditorShown() const {
  const KeySettingWindow* editor = keySettingWindow.Get();
  return editor != nullptr && editor->IsShown();
}

float GameController::Horizontal() const {
  if (EditorShown()) return 0.0f;
  // The keyboard wins whenever it gives a direction; at 0 the touch controls decide.
  if (const float keys = keyboard.Horizontal(GetEngine()); keys != 0.0f) return keys;
  const SettingManager* settings = Managers::CurrentSetting();
  // Without settings the joystick is the one that is read.
  const bool joystickMode = settings == nullptr || settings->JoyStick();
  if (!joystickMode) return directionalKey ? directionalKey->Horizontal : 0.0f;
  if (!joyStick) return 0.0f;
  const float tilt = joyStick->Horizontal();
  // The tilt becomes a full step left or right, so movement has no partial speeds; a tilt exactly
  // at the threshold still counts as none.
  if (tilt > JOYSTICK_THRESHOLD) return 1.0f;
  if (tilt < -JOYSTICK_THRESHOLD) return -1.0f;
  return 0.0f;
}

bool GameController::Pressed(const engine::Ref<GameButton>& button) const { return button && button->IsPressed; }

// The editor check comes first and silences the keyboard as well as the button.
bool GameController::IsJumpPressed() const {
  return !EditorShown() && (Pressed(jumpBtn) || keyboard.Jump(GetEngine()));
}

bool GameController::IsSlidePressed() const {
  return !EditorShown() && (Pressed(slideBtn) || keyboard.Slide(GetEngine()));
}

bool GameController::IsWeaponPressed() const {
  return !EditorShown() && ((weaponBtn && weaponBtn->IsPressed) || keyboard.Weapon(GetEngine()));
}

void GameController::SetWeaponCount(int count) {
  FindControls();
  if (WeaponButton* button = weaponBtn.Get()) {
    // The number belongs to the weapon button, which may not have looked up its parts yet when a
    // count arrives early.
    button->FindParts();
    if (engine::Text* number = button->Number.Get()) number->text = std::to_string(count);
  }
}

void GameController::UpdateWeaponReloadTimer(float value) {
  FindControls();
  if (WeaponButton* button = weaponBtn.Get()) {
    button->FindParts();
    if (CircleBar* circle = button->Circle.Get()) circle->Value = value;
  }
}

// Back to the state ControlsBuilder creates: three shots and a full ring.
void GameController::Reset() {
  SetWeaponCount(3);
  UpdateWeaponReloadTimer(1.0f);
}

void GameController::ClearPressed() {
  if (directionalKey) directionalKey->ClearPressed();
  // A list of pointers, so the references themselves are visited and not copies.
  for (const engine::Ref<GameButton>* button : {&jumpBtn, &slideBtn}) {
    if (*button) (*button)->IsPressed = false;
  }
  if (weaponBtn) weaponBtn->IsPressed = false;
}

void GameController::SelectDirectionalKey() {
  FindControls();
  const SettingManager* settings = Managers::CurrentSetting();
  if (settings == nullptr) return;
  const bool joystickMode = settings->JoyStick();
  // Exactly one of the two is active afterwards, provided both exist.
  if (directionalKey) directionalKey->gameObject().SetActive(!joystickMode);
  if (joyStick) joyStick->gameObject().SetActive(joystickMode);
}

void GameController::UpdateAllKeys() {
  FindControls();
  if (Managers::CurrentSetting() == nullptr) return;
  UpdateDirectionalKeys();
  UpdateSlideKey();
  UpdateJumpKey();
  UpdateWeaponKey();
  UpdateChatKey();
}

// Joystick and keys share one stored position and size, so both are updated and a change of mode
// needs no new layout.
void GameController::UpdateDirectionalKeys() {
  const SettingManager* settings = Managers::CurrentSetting();
  if (settings == nullptr) return;
  const engine::Vec3 position = settings->DirectionalPosition();
  const float size = settings->DirectionalSize();
  if (FixedJoystick* stick = joyStick.Get()) {
    Place(stick, position);
    stick->SetSize(size);
  }
  if (DirectionalKey* keys = directionalKey.Get()) {
    Place(keys, position);
    keys->SetSize(size);
  }
}

void GameController::UpdateSlideKey() {
  const SettingManager* settings = Managers::CurrentSetting();
  if (settings == nullptr || !slideBtn) return;
  Place(slideBtn.Get(), settings->SlidePosition());
  slideBtn->SetSize(settings->SlideSize());
}

void GameController::UpdateJumpKey() {
  const SettingManager* settings = Managers::CurrentSetting();
  if (settings == nullptr || !jumpBtn) return;
  Place(jumpBtn.Get(), settings->JumpPosition());
  jumpBtn->SetSize(settings->JumpSize());
}

void GameController::UpdateWeaponKey() {
  const SettingManager* settings = Managers::CurrentSetting();
  if (settings == nullptr || !weaponBtn) return;
  Place(weaponBtn.Get(), settings->WeaponPosition());
  weaponBtn->SetSize(settings->WeaponSize());
}

void GameController::UpdateChatKey() {
  const SettingManager* settings = Managers::CurrentSetting();
  if (settings == nullptr || chatRemoved_ || !chatBtn) return;
  Place(chatBtn.Get(), settings->ChatPosition());
  chatBtn->SetSize(settings->ChatSize());
}

// Attaches the editor to this controller and to each control it found, since every control
// forwards its own pointer events. Null detaches it everywhere.
void GameController::SetKeySettingWindow(KeySettingWindow* window) {
  FindControls();
  keySettingWindow = window;
  if (joyStick) joyStick->keySettingWindow = window;
  if (directionalKey) directionalKey->SetKeySettingWindow(window);
  for (const engine::Ref<GameButton>* button : {&slideBtn, &jumpBtn, &chatBtn}) {
    if (*button) (*button)->keySettingWindow = window;
  }
  if (weaponBtn) weaponBtn->keySettingWindow = window;
}

void GameController::Register(engine::ComponentRegistry& registry) {
  registry.Register<GameController>("GameController");
}

}  // namespace game
