/*
 * Ties the interstitial's load cycle to its screen: Show hands the screen a shared pointer to the
 * ad, and Destroy ends both.
 */
#include "platform/ads/InterstitialAd.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "platform/ads/InterstitialScreen.h"

namespace platform::ads {

std::shared_ptr<InterstitialAd> InterstitialAd::Create(AdProvider& provider, std::string unitId) {
  return std::shared_ptr<InterstitialAd>(new InterstitialAd(provider, std::move(unitId)));
}

InterstitialAd::InterstitialAd(AdProvider& provider, std::string unitId)
    : FullScreenAd(provider, "interstitial", std::move(unitId)) {}

void InterstitialAd::Show() {
  // shared_from_this() gives a LoadableAd pointer, hence the cast; it needs the ad to be owned by
  // a shared_ptr, as Create ensures.
  auto self = std::static_pointer_cast<InterstitialAd>(shared_from_this());
  ShowScreen([&](engine::GameObject& overlay) { return &InterstitialScreen::Build(overlay, self)->gameObject(); });
}

void InterstitialAd::Destroy() {
  MarkDestroyed();
  TakeOffScreen();
}

}  // namespace platform::ads
