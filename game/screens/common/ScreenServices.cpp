/*
 * Forwards a click sound or a web address to the current settings manager, and does nothing when
 * there is none.
 */
#include "game/screens/common/ScreenServices.h"

#include "game/core/Managers.h"

namespace game::screens {

void PlayClick() {
  if (SettingManager* setting = Managers::CurrentSetting()) setting->PlaySound("Click");
}

void OpenUrl(std::string_view url) {
  if (SettingManager* setting = Managers::CurrentSetting()) setting->OpenURL(url);
}

}  // namespace game::screens
