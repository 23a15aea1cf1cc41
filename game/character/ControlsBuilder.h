#pragma once

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

class GameController;
class KeySettingWindow;

// The play scene's controls as the scenes have them, built in code on a screen canvas:
//   GameController (fills the canvas)
//     Controls        anchored at the middle of the canvas width, 14 % up its height: the
//                     origin of the controls' stored positions
//       Fixed Joystick (Handle), DirectionalKey (LeftButton, RightButton),
//       SlideButton, JumpButton, WeaponButton (Number, Circle), ChatButton
// Positions and sizes come from the settings when the controller wakes.
GameController* BuildControls(engine::GameObject& canvas);

// The key layout editor over the controls, hidden: a panel at the top with the joystick
// toggle, the opacity slider, and the reset and close buttons.
KeySettingWindow* BuildKeySettingWindow(engine::GameObject& canvas, GameController& controller);

}  // namespace game
