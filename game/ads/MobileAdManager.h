#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/IAdManager.h"
#include "platform/ads/AdTypes.h"
#include "platform/events/EventBus.h"

namespace engine {
class Engine;
}

namespace platform::ads {
class AdProvider;
class BannerView;
class InterstitialAd;
class RewardedAd;
}  // namespace platform::ads

namespace game {

// The advertising manager: a banner at the bottom of menu screens, interstitials between play
// and menus, and rewarded videos that pay silver, at most DAILY_REWARD_LIMIT a day. A user
// update that finds no ads wanted ("remove_ads" owned, or nobody signed in: no inventory)
// destroys the banner for the rest of the run and the interstitial, which is only asked for
// again while ads are wanted; rewarded videos stay. Reached as Managers::Instance()->Ad; it
// reads the settings and backend managers from there when it needs them, and shows no banner
// or interstitial and pays nothing without a backend manager.
class MobileAdManager : public IAdManager {
 public:
  static constexpr std::int32_t DAILY_REWARD_LIMIT = 10;  // rewarded videos paid per calendar day

  // The advertising unit of each kind.
  struct AdUnits {
    std::string banner, interstitial, rewarded;
    static AdUnits FromDeployment();  // Deployment::Values()
  };

  // Scenes in which the banner is never shown.
  const std::vector<std::string> GAME_SCENES;

  // The local provider of the current engine, with the deployment's unit ids.
  MobileAdManager();
  MobileAdManager(engine::Engine& engine, AdUnits units);
  ~MobileAdManager() override;
  MobileAdManager(const MobileAdManager&) = delete;
  MobileAdManager& operator=(const MobileAdManager&) = delete;

  ManagerStatus status() const override { return status_; }
  void Startup() override;

  void ShowBanner() override;
  void HideBanner() override;
  void ShowInterstitial() override;
  void ShowReward() override;

 private:
  void OnUserUpdated();
  void RequestBanner();
  void RequestInterstitial();
  void RequestRewardVideo();
  void Interstitial_OnAdClosed();
  void HandleRewardVideoRewarded(const platform::ads::Reward& reward);
  void HandleRewardVideoClosed();
  // True without a backend manager, as while no inventory is loaded.
  static bool NoAd();
  // `handler` on this manager as an ad's listener; an ad on screen may outlive the manager,
  // and then tells nobody.
  template <class... Args>
  std::function<void(Args...)> Listener(void (MobileAdManager::*handler)(Args...)) {
    return [alive = std::weak_ptr<MobileAdManager*>(self_), handler](Args... args) {
      if (auto self = alive.lock()) ((*self)->*handler)(args...);
    };
  }

  engine::Engine& engine_;
  platform::ads::AdProvider& provider_;
  AdUnits units_;
  ManagerStatus status_ = ManagerStatus::Shutdown;
  std::shared_ptr<platform::ads::BannerView> bannerView;  // null once destroyed: no new banner this run
  std::shared_ptr<platform::ads::InterstitialAd> interstitial;
  std::shared_ptr<platform::ads::RewardedAd> rewardVideo;
  platform::EventSubscription userUpdated_;
  std::shared_ptr<MobileAdManager*> self_ = std::make_shared<MobileAdManager*>(this);
};

}  // namespace game
