#pragma once

#include <memory>
#include <string>

#include "engine/ui/UIEvent.h"
#include "platform/ads/FullScreenAd.h"

namespace platform::ads {

// A rewarded video: it plays for the provider's `rewardSeconds` of real time, then raises
// OnUserEarnedReward and offers the "X" that closes it.
class RewardedAd : public FullScreenAd {
 public:
  static std::shared_ptr<RewardedAd> Create(AdProvider& provider, std::string unitId);

  engine::UIEvent<const Reward&> OnUserEarnedReward;

  void Show();

 private:
  friend class RewardedScreen;
  RewardedAd(AdProvider& provider, std::string unitId);
  void Earn();
};

}  // namespace platform::ads
