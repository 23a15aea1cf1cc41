/*
 * Plays rewarded videos from the call to the payment and checks the amount, the daily count, the
 * toasts and the backend's balance. Most tests sign up a player, wait until the provider's loads
 * are answered, then use the fixture's WatchRewardedVideo, which returns the silver paid or
 * nothing. Derived fixtures make loads fail or leave out the backend before the manager starts.
 */
#include <gtest/gtest.h>

#include <random>

#include "tests/game/ads/AdManagerFixture.h"

namespace game::testing {
namespace {

namespace msg = ad_messages;

using RewardedVideoTest = AdManagerTest;

TEST_F(RewardedVideoTest, TenPaidVideosADayThenTheLimitMessageAndNoVideo) {
  SignUp("watcher");
  WaitForLoads();
  std::int64_t paidInAll = 0;
  for (int view = 1; view <= MobileAdManager::DAILY_REWARD_LIMIT; ++view) {
    // The amount comes from the game's seeded random numbers, the same draw the manager makes.
    std::mt19937 random = E().Random();
    // Drawn from a copy, so the game's own generator doesn't advance and the manager's draw gives
    // the same amount. The copy has to be taken anew before each video.
    const std::int32_t expected = DrawRewardSilver(random);
    const std::optional<std::int32_t> paid = WatchRewardedVideo();
    ASSERT_TRUE(paid.has_value()) << "view " << view << " was not paid";
    EXPECT_EQ(*paid, expected);
    EXPECT_GE(*paid, 0);
    EXPECT_LE(*paid, 300);
    paidInAll += *paid;
    EXPECT_EQ(Settings().Reward(), view);
    EXPECT_EQ(Account().Silver(), paidInAll);
  }
  // The sum was compared with the account's own figure in the loop; this asks the backend's books.
  EXPECT_EQ(Balance("SV"), paidInAll) << "the silver reached the backend";

  // Drops the payment toasts, so the check below sees only what this call reports.
  platform::Toast::ClearHistory();
  Ads().ShowReward();
  Wait(1.0f);
  EXPECT_TRUE(Toasted(Localized(msg::DAILY_LIMIT)));
  EXPECT_FALSE(Shown(E(), "Rewarded"));
  EXPECT_EQ(Settings().Reward(), MobileAdManager::DAILY_REWARD_LIMIT);
  EXPECT_TRUE(UnexpectedErrors().empty());
}

TEST_F(RewardedVideoTest, TheTenthVideoOfTheDayIsStillPaid) {
  SignUp("returner");
  WaitForLoads();
  // Stands in for nine views: the tenth passes the limit check and raises the count to 10, which
  // blocks the next call.
  Settings().SetReward(9);  // one left today
  ASSERT_TRUE(WatchRewardedVideo().has_value());
  EXPECT_EQ(Settings().Reward(), 10);
  Ads().ShowReward();
  Step();
  EXPECT_FALSE(Shown(E(), "Rewarded"));
  EXPECT_TRUE(Toasted(Localized(msg::DAILY_LIMIT)));
}

TEST_F(RewardedVideoTest, AFailedPaymentIsToldAndNotCounted) {
  SignUp("unlucky");
  WaitForLoads();
  Ads().ShowReward();
  Step();
  ASSERT_TRUE(Shown(E(), "Rewarded"));
  server.reset();  // the backend goes away while the video plays
  Wait(Provider().GetOptions().rewardSeconds + 0.1f);
  ASSERT_TRUE(StepUntil([&] { return Toasted(Localized(msg::SILVER_FAILED)); }));
  EXPECT_EQ(Settings().Reward(), 0);
  // The failure was told before this tap, so the payment starts when the reward time has passed
  // and not when the video is closed.
  TapOn("Rewarded/Close");
  EXPECT_FALSE(Shown(E(), "Rewarded"));
}

TEST_F(RewardedVideoTest, AVideoWatchedWhileTheBackendIsBusyIsStillPaid) {
  SignUp("patient");
  WaitForLoads();
  // The flag stays set through the whole video, so the payment can't count on an idle account.
  Account().SetIsLoading(true);  // a purchase or a screen's wait is in progress
  const std::optional<std::int32_t> paid = WatchRewardedVideo();
  ASSERT_TRUE(paid.has_value()) << "the silver change was dropped";
  EXPECT_EQ(Balance("SV"), *paid);
  EXPECT_EQ(Settings().Reward(), 1);
}

class VideoNotLoadedTest : public AdManagerTest {
 protected:
  platform::ads::AdProvider::Options ProviderOptions() const override { return {.failEveryLoad = true}; }
};

TEST_F(VideoNotLoadedTest, AsksForAVideoAndTellsThePlayerToTryAgain) {
  SignUp("impatient");
  WaitForLoads();
  Ads().ShowReward();
  Step();
  EXPECT_TRUE(Toasted(Localized(msg::VIDEO_LOADING)));
  EXPECT_FALSE(Shown(E(), "Rewarded"));

  // The service fills again; the video asked for now is there after its load.
  Provider().SetOptions({});
  // This call only starts a load, as the earlier ones failed. WatchRewardedVideo below calls
  // ShowReward again once the load is done.
  Ads().ShowReward();
  Step();
  EXPECT_FALSE(Shown(E(), "Rewarded")) << "a video is never waited for";
  WaitForLoads();
  ASSERT_TRUE(WatchRewardedVideo().has_value());
  EXPECT_EQ(Settings().Reward(), 1);
}

class NoBackendTest : public AdManagerTest {
 protected:
  bool WithBackend() const override { return false; }
};

TEST_F(NoBackendTest, WithoutABackendNoBannerNoInterstitialAndAVideoCannotPay) {
  WaitForLoads();
  Ads().ShowBanner();
  Ads().ShowInterstitial();
  Step();
  EXPECT_FALSE(Shown(E(), "Banner"));
  EXPECT_FALSE(Shown(E(), "Interstitial"));
  // The video itself does play here, as WatchRewardedVideo expects it on the overlay; it returns
  // nothing because the payment fails.
  EXPECT_FALSE(WatchRewardedVideo().has_value());
  EXPECT_TRUE(Toasted(Localized(msg::SILVER_FAILED)));
  EXPECT_EQ(Settings().Reward(), 0);
}

}  // namespace
}  // namespace game::testing
