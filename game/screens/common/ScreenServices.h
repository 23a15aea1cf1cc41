#pragma once

#include <string_view>

namespace game {
class IBackendManager;
class SettingManager;
}

namespace game::screens {

// The bootstrap's services as the menu windows use them. Each is absent in a scene without
// a bootstrap (or a service); the window then does nothing with it.
IBackendManager* Backend();
SettingManager* Settings();
// The click effect of a pressed button.
void PlayClick();
// Hands a web address to the settings manager's opener.
void OpenUrl(std::string_view url);

}  // namespace game::screens
