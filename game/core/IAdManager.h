#pragma once

#include "game/core/ManagerStatus.h"

namespace game {

// The advertising manager, as scenes reach it (Managers::Instance()->Ad): a banner on menu
// screens, interstitials between play and menus, and rewarded videos that pay silver.
class IAdManager : public IGameManager {
 public:
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void ShowReward() = 0;
};

}  // namespace game
