#include "game/screens/common/ScreenServices.h"

#include "game/core/Managers.h"

namespace game::screens {

IBackendManager* Backend() {
  Managers* managers = Managers::Instance();
  return managers != nullptr ? managers->Backend.get() : nullptr;
}

SettingManager* Settings() {
  Managers* managers = Managers::Instance();
  return managers != nullptr ? managers->Setting.get() : nullptr;
}

void PlayClick() {
  Managers* managers = Managers::Instance();
  if (managers != nullptr && managers->Setting) managers->Setting->PlaySound("Click");
}

void OpenUrl(std::string_view url) {
  Managers* managers = Managers::Instance();
  if (managers != nullptr && managers->Setting) managers->Setting->OpenURL(url);
}

}  // namespace game::screens
