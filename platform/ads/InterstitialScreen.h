#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace platform::ads {

class InterstitialAd;

// The house interstitial on the overlay: the whole screen, with an "X" that closes the ad.
class InterstitialScreen : public engine::Component {
 public:
  static InterstitialScreen* Build(engine::GameObject& overlay, std::shared_ptr<InterstitialAd> ad);

  void Close();

 private:
  std::shared_ptr<InterstitialAd> ad_;  // kept alive while on screen
};

}  // namespace platform::ads
