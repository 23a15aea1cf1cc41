/*
 * Runs the reward side of a full-screen ad: Show gives the screen the video's length and a shared
 * pointer to the ad, and the screen calls Earn when the time is up.
 */
#include "platform/ads/RewardedAd.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "platform/ads/AdProvider.h"
#include "platform/ads/RewardedScreen.h"

namespace platform::ads {

std::shared_ptr<RewardedAd> RewardedAd::Create(AdProvider& provider, std::string unitId) {
  return std::shared_ptr<RewardedAd>(new RewardedAd(provider, std::move(unitId)));
}

RewardedAd::RewardedAd(AdProvider& provider, std::string unitId)
    : FullScreenAd(provider, "rewarded", std::move(unitId)) {}

void RewardedAd::Show() {
  auto self = std::static_pointer_cast<RewardedAd>(shared_from_this());
  // Read at each show and handed over by value, so a screen keeps the length it started with.
  const float seconds = Provider().GetOptions().rewardSeconds;
  ShowScreen([&](engine::GameObject& overlay) { return &RewardedScreen::Build(overlay, self, seconds)->gameObject(); });
}

void RewardedAd::Earn() {
  auto keepAlive = shared_from_this();  // a listener may let the ad go
  OnUserEarnedReward.Invoke(Reward{"Reward", 1.0});
}

}  // namespace platform::ads
