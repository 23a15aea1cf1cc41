#pragma once

#include <string_view>

namespace game {

// Object names of the on-screen controls; the key layout editor recognises controls by them.
struct ControlNames {
  static constexpr std::string_view JUMP = "JumpButton";
  static constexpr std::string_view WEAPON = "WeaponButton";
  static constexpr std::string_view SLIDE = "SlideButton";
  static constexpr std::string_view CHAT = "ChatButton";
  static constexpr std::string_view JOYSTICK = "Fixed Joystick";
  static constexpr std::string_view LEFT = "LeftButton";
  static constexpr std::string_view RIGHT = "RightButton";
  static constexpr std::string_view DIRECTIONAL_KEY = "DirectionalKey";
  static constexpr std::string_view HANDLE = "Handle";
};

}  // namespace game
