#pragma once

#include <string_view>

namespace game::screens {

// What the menu windows ask of the bootstrap's settings manager; nothing without one (the
// services themselves: Managers::CurrentBackend(), Managers::CurrentSetting()).

// The click effect of a pressed button.
void PlayClick();
// Hands a web address to the settings manager's opener.
void OpenUrl(std::string_view url);

}  // namespace game::screens
