#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/ads/AdMessages.h"
#include "game/ads/MobileAdManager.h"
#include "game/ads/RewardAmount.h"
#include "game/core/Managers.h"
#include "platform/ads/AdProvider.h"
#include "platform/localization/Localization.h"
#include "tests/game/single_player/StoryFixture.h"
#include "tests/platform/ads/OverlayQueries.h"

namespace game::testing {

using platform::ads::testing::OnOverlay;
using platform::ads::testing::ScreenCentreOf;
using platform::ads::testing::Shown;

// The story fixture's game and real backend, with the real advertising manager in the
// bootstrap (in the form the program installs: the current engine's local provider and the
// deployment's unit ids) instead of the recording one. The manager starts as the bootstrap's
// third service.
class AdManagerTest : public StoryBackendTest {
 protected:
  virtual platform::ads::AdProvider::Options ProviderOptions() const { return {}; }

  std::function<std::unique_ptr<IAdManager>()> AdFactory() override {
    return [this]() -> std::unique_ptr<IAdManager> {
      Provider().SetOptions(ProviderOptions());
      return std::make_unique<MobileAdManager>();
    };
  }

  void SetUp() override {
    StoryBackendTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([] { return Managers::Instance()->Ad->status() == ManagerStatus::Started; }));
  }

  platform::ads::AdProvider& Provider() { return platform::ads::AdProvider::Of(E()); }
  IAdManager& Ads() { return *Managers::Instance()->Ad; }
  SettingManager& Settings() { return *Managers::Instance()->Setting; }

  // Real seconds pass, a frame at a time.
  void Wait(float seconds) { Step(static_cast<int>(seconds / STEP + 0.5f)); }
  // Long enough for any load of the provider to be answered.
  void WaitForLoads() { Wait(Provider().GetOptions().loadSeconds + 0.1f); }

  void TapOn(std::string_view overlayPath) {
    engine::GameObject* element = OnOverlay(E(), overlayPath);
    ASSERT_NE(element, nullptr) << "no " << overlayPath << " on the overlay";
    Tap(ScreenCentreOf(E(), *element));
  }

  // Presses the reward button's call, watches the whole video and closes it; the silver the
  // toast says was paid, or nothing when no payment was reported.
  std::optional<std::int32_t> WatchRewardedVideo() {
    platform::Toast::ClearHistory();
    Ads().ShowReward();
    Step();
    EXPECT_TRUE(Shown(E(), "Rewarded")) << "no video";
    if (!Shown(E(), "Rewarded")) return std::nullopt;
    Wait(Provider().GetOptions().rewardSeconds + 0.1f);
    TapOn("Rewarded/Close");
    EXPECT_FALSE(Shown(E(), "Rewarded"));
    std::optional<std::int32_t> paid;
    StepUntil([&] {
      for (const std::string& toast : platform::Toast::History()) {
        if (toast == platform::Localization::Get(ad_messages::SILVER_FAILED)) return true;
        if (const std::size_t end = toast.find("실버가 지급되었습니다."); end != std::string::npos && end > 0) {
          paid = std::stoi(toast.substr(0, end));
          EXPECT_EQ(toast, platform::Localization::Format(ad_messages::SILVER_PAID, {std::to_string(*paid)}));
          return true;
        }
      }
      return false;
    });
    WaitForLoads();  // the next video is asked for when this one closes
    return paid;
  }

  // Buys "remove_ads" for the signed-up player through the backend (funding the account first).
  void BuyRemoveAds(const std::function<void()>& onBought) {
    for (int i = 0; i < 2; ++i) server->GetStore().AddCurrency(Account().Id(), "GD", 1000);
    std::optional<StoreItem> removeAds;
    Account().GetStoreItems("Miscell",
                            [&](const std::vector<StoreItem>& items) {
                              for (const StoreItem& item : items) {
                                if (item.ItemId == "remove_ads") removeAds = item;
                              }
                            },
                            {});
    ASSERT_TRUE(StepUntil([&] { return removeAds.has_value(); })) << "no remove_ads in the Miscell store";
    bool bought = false;
    Account().PurchaseItem(
        "Miscell", *removeAds,
        [&] {
          onBought();
          bought = true;
        },
        [] { ADD_FAILURE() << "refused"; });
    ASSERT_TRUE(StepUntil([&] { return bought; }));
  }
};

}  // namespace game::testing
