#pragma once

#include <memory>
#include <string>

#include "platform/ads/FullScreenAd.h"

namespace platform::ads {

// A full-screen ad shown between play and menus, until the player presses its "X".
class InterstitialAd : public FullScreenAd {
 public:
  static std::shared_ptr<InterstitialAd> Create(AdProvider& provider, std::string unitId);

  void Show();
  // Takes the ad off the screen, if it is there, without a closed event; it loads no more.
  void Destroy();

 private:
  friend class InterstitialScreen;
  InterstitialAd(AdProvider& provider, std::string unitId);
};

}  // namespace platform::ads
