/*
 * Requests a banner, an interstitial and a rewarded video at start-up, then shows each on demand
 * if the user's state allows it. Every USER_UPDATED event re-evaluates whether ads are wanted and
 * either shows the banner or takes banner and interstitial down. Closing an interstitial reloads
 * the same object, while closing a rewarded video requests a new one. Silver is paid through the
 * backend manager, and the daily count in the settings rises only once that payment succeeds.
 */
#include "game/ads/MobileAdManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/ads/AdMessages.h"
#include "game/ads/RewardAmount.h"
#include "game/core/Deployment.h"
#include "game/core/GameEvent.h"
#include "game/core/Managers.h"
#include "game/core/SceneNames.h"
#include "platform/ads/AdProvider.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/localization/Localization.h"
#include "platform/toast/Toast.h"

namespace game {
namespace {

namespace msg = ad_messages;
using platform::Toast;

}  // namespace

// The initializer is positional and must follow the member order of AdUnits; all three are
// strings, so a swap would still compile.
MobileAdManager::AdUnits MobileAdManager::AdUnits::FromDeployment() {
  const Deployment& deployment = Deployment::Values();
  return {deployment.bannerAdUnit, deployment.interstitialAdUnit, deployment.rewardedAdUnit};
}

MobileAdManager::MobileAdManager() : MobileAdManager(engine::Engine::Current(), AdUnits::FromDeployment()) {}

MobileAdManager::MobileAdManager(engine::Engine& engine, AdUnits units)
    : GAME_SCENES(SceneNames::GAME_SCENES.begin(), SceneNames::GAME_SCENES.end()),
      engine_(engine),
      provider_(platform::ads::AdProvider::Of(engine)),
      units_(std::move(units)) {}

MobileAdManager::~MobileAdManager() {
  // What this manager put up goes with it; a video on screen plays on without paying.
  if (bannerView) bannerView->Destroy();
  if (interstitial) interstitial->Destroy();
}

bool MobileAdManager::NoAd() {
  IBackendManager* backend = Managers::CurrentBackend();
  return backend == nullptr || backend->NoAd();
}

// ---- Start-up and requests ----

void MobileAdManager::Startup() {
  userUpdated_ = platform::EventSubscription(GameEvent::USER_UPDATED, [this] { OnUserUpdated(); });
  provider_.Initialize({});  // nothing waits for it
  RequestBanner();
  RequestInterstitial();
  RequestRewardVideo();
  status_ = ManagerStatus::Started;
}

// Replaces the held banner. Loading starts at once but the view stays hidden, so ShowBanner
// decides about the user and the scene first.
void MobileAdManager::RequestBanner() {
  bannerView = provider_.CreateBanner(units_.banner, platform::ads::AdSize::Banner, platform::ads::AdPosition::Bottom);
  bannerView->LoadAd({});
  bannerView->Hide();  // until ShowBanner
}

// The listener is attached before loading starts, so no close event of this ad can be missed.
void MobileAdManager::RequestInterstitial() {
  interstitial = provider_.CreateInterstitial(units_.interstitial);
  interstitial->OnAdClosed.AddListener(Listener(&MobileAdManager::Interstitial_OnAdClosed));
  interstitial->LoadAd({});
}

void MobileAdManager::RequestRewardVideo() {
  rewardVideo = provider_.CreateRewarded(units_.rewarded);
  rewardVideo->OnUserEarnedReward.AddListener(Listener(&MobileAdManager::HandleRewardVideoRewarded));
  rewardVideo->OnAdClosed.AddListener(Listener(&MobileAdManager::HandleRewardVideoClosed));
  rewardVideo->LoadAd({});
}

void MobileAdManager::OnUserUpdated() {
  if (!NoAd()) {
    ShowBanner();
    return;
  }
  // The reset matters as much as Destroy: the null pointer makes later ShowBanner and HideBanner
  // calls do nothing. The interstitial pointer is kept, so ShowInterstitial can find it unloaded
  // and request another.
  if (bannerView) {
    bannerView->Hide();
    bannerView->Destroy();
    bannerView.reset();
  }
  if (interstitial) interstitial->Destroy();
}

// ---- Banner ----

void MobileAdManager::ShowBanner() {
  if (NoAd() || !bannerView) return;
  // The active scene is read on each call, so a user update during play does not bring the banner
  // up.
  if (std::find(GAME_SCENES.begin(), GAME_SCENES.end(), engine_.ActiveSceneName()) != GAME_SCENES.end()) return;
  bannerView->Show();
}

void MobileAdManager::HideBanner() {
  if (bannerView) bannerView->Hide();
}

// ---- Interstitial ----

void MobileAdManager::ShowInterstitial() {
  if (!interstitial || NoAd()) return;
  // A destroyed interstitial counts as not loaded: a new one is asked for, to show next time.
  if (!interstitial->IsLoaded()) {
    RequestInterstitial();
    return;
  }
  interstitial->Show();
}

void MobileAdManager::Interstitial_OnAdClosed() {
  if (interstitial) interstitial->LoadAd({});
}

// ---- Rewarded video ----

void MobileAdManager::ShowReward() {
  SettingManager* setting = Managers::CurrentSetting();
  // With 9 rewards counted a video may still start; with 10 only the toast appears. Without a
  // setting manager no limit is applied.
  if (setting != nullptr && setting->Reward() >= DAILY_REWARD_LIMIT) {
    Toast::Show(platform::Localization::Get(msg::DAILY_LIMIT));
    return;
  }
  if (rewardVideo && rewardVideo->IsLoaded()) {
    rewardVideo->Show();
    return;
  }
  // Reached both with no video and with one not yet loaded. Nothing starts by itself when loading
  // ends, so the player has to ask again.
  RequestRewardVideo();
  Toast::Show(platform::Localization::Get(msg::VIDEO_LOADING));
}

void MobileAdManager::HandleRewardVideoRewarded(const platform::ads::Reward&) {
  // Drawn once and captured by value, so the sum sent to the backend and the sum in the toast are
  // the same.
  const std::int32_t amount = DrawRewardSilver(engine_.Random());
  IBackendManager* backend = Managers::CurrentBackend();
  if (backend == nullptr) {
    Toast::Show(platform::Localization::Get(msg::SILVER_FAILED));
    return;
  }
  // The answer may come after this manager is gone; it reads the settings afresh.
  backend->UpdateSilver(
      amount,
      [amount] {
        // Counting here, in the success callback, means a failed payment does not use up one of
        // the day's rewards.
        if (SettingManager* setting = Managers::CurrentSetting()) setting->SetReward(setting->Reward() + 1);
        Toast::Show(platform::Localization::Format(msg::SILVER_PAID, {std::to_string(amount)}));
      },
      [] { Toast::Show(platform::Localization::Get(msg::SILVER_FAILED)); });
}

void MobileAdManager::HandleRewardVideoClosed() { RequestRewardVideo(); }

}  // namespace game
