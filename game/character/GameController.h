#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/character/KeyboardControls.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

class DirectionalKey;
class FixedJoystick;
class GameButton;
class KeySettingWindow;
class WeaponButton;

// The controls of a play scene and what the local ninja polls: the steering (a fixed
// joystick or the two directional keys, as the "joystick" setting says), the slide, jump and
// weapon buttons, the weapon count and reload display, and the chat button. It places and
// sizes the controls from the settings. The desktop keys (KeyboardControls) feed the same
// answers. While the key layout editor is shown, every answer is "no input".
class GameController : public engine::Component {
 public:
  // A joystick tilt beyond this steers.
  static constexpr float JOYSTICK_THRESHOLD = 0.05f;

  engine::Ref<FixedJoystick> joyStick;
  engine::Ref<DirectionalKey> directionalKey;
  engine::Ref<GameButton> slideBtn;
  engine::Ref<GameButton> jumpBtn;
  engine::Ref<WeaponButton> weaponBtn;
  engine::Ref<GameButton> chatBtn;
  engine::Ref<KeySettingWindow> keySettingWindow;
  KeyboardControls keyboard;

  // -1, 0 or 1.
  float Horizontal() const;
  bool IsJumpPressed() const;
  bool IsSlidePressed() const;
  bool IsWeaponPressed() const;

  void SetWeaponCount(int count);
  void UpdateWeaponReloadTimer(float value);
  // A full weapon: count 3, reloaded.
  void Reset();
  // Releases the directional keys and the jump, weapon and slide buttons.
  void ClearPressed();
  void SelectDirectionalKey();
  void UpdateAllKeys();
  void UpdateDirectionalKeys();
  void UpdateSlideKey();
  void UpdateJumpKey();
  void UpdateWeaponKey();
  void UpdateChatKey();
  void SetKeySettingWindow(KeySettingWindow* window);

  bool EditorShown() const;
  bool ChatButtonRemoved() const { return chatRemoved_; }

  void Awake() override;
  void Start() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  // Fills the references not set on the scene from the controls' names (callers may use
  // the controller before it wakes, while its scene is still being built).
  void FindControls();
  bool Pressed(const engine::Ref<GameButton>& button) const;

  bool chatRemoved_ = false;
  engine::Ref<engine::Component> chatPanel_;
};

}  // namespace game
