#pragma once

#include <string_view>

namespace game::training_texts {

// Labels of the tool buttons: each names what the next press will do.
inline constexpr std::string_view INVINCIBLE_ON = "invincible_on";
inline constexpr std::string_view INVINCIBLE_OFF = "invincible_off";
inline constexpr std::string_view TELEPORT_ON = "teleport_on";
inline constexpr std::string_view TELEPORT_OFF = "teleport_off";
inline constexpr std::string_view KUNAI_ON = "kunai_on";
inline constexpr std::string_view KUNAI_OFF = "kunai_off";

// The message box while a new respawn point is awaited.
inline constexpr std::string_view TOUCH_RESPAWN_POINT = "touch_respawn_point";
// The message box when the stage could not be set up.
inline constexpr std::string_view STAGE_NOT_LOADED = "stage_not_loaded";

}  // namespace game::training_texts
