/*
 * Checks full-screen ads from load to close, by what is drawn, what the overlay holds and which
 * events fire. An ad has to be loaded before it is shown, and showing it uses the load up, so the
 * tests go through Loaded before a Show that should work. Frames are stepped by hand: a change is
 * visible in the picture only after a further step. The last test checks the rounding of the
 * countdown without an engine.
 */
#include <gtest/gtest.h>

#include "platform/ads/HouseAdLook.h"
#include "platform/ads/RewardedScreen.h"
#include "tests/platform/ads/AdFixture.h"

namespace platform::ads::testing {
namespace {

class FullScreenAdsTest : public AdTest {
 protected:
  // Steps 0.6 seconds (30 frames) for the load to finish. It returns the same ad, so a used one
  // can be loaded again and shown in one expression.
  template <class Ad>
  std::shared_ptr<Ad> Loaded(std::shared_ptr<Ad> ad) {
    ad->LoadAd({});
    StepSeconds(0.6f);
    EXPECT_TRUE(ad->IsLoaded());
    return ad;
  }
  // Samples the last drawn frame at (20, 20), (270, 955) and (520, 910), counted from the bottom
  // left of the 540 x 1110 window. One point off the background colour is enough for false.
  bool CoversTheScreen() const {
    for (const auto& [x, y] : {std::pair{20, 20}, {WIDTH / 2, HEIGHT / 2 + 400}, {WIDTH - 20, HEIGHT - 200}}) {
      if (!Near(PixelAt(x, y), house_ad::BACKGROUND)) return false;
    }
    return true;
  }
  // Gives an empty text when there is no label, so a comparison fails with a message instead of
  // dereferencing null.
  std::string Countdown() {
    engine::GameObject* label = OnOverlay("Rewarded/Countdown/Label");
    return label != nullptr ? label->GetComponent<engine::Text>()->text : "";
  }
};

TEST_F(FullScreenAdsTest, AnInterstitialCoversTheScreenUntilItsCloseButton) {
  int sceneClicks = 0;
  // At 0.375 pixels a unit the button is 525 x 1087.5 pixels, nearly the whole window, so a tap in
  // the middle would press it if the ad let touches through.
  SceneButton({}, {1400.0f, 2900.0f}, sceneClicks);
  auto ad = Loaded(Provider().CreateInterstitial("interstitial-unit"));
  int closed = 0;
  ad->OnAdClosed.AddListener([&] { ++closed; });
  ad->Show();
  EXPECT_FALSE(ad->IsLoaded()) << "showing uses the load up";
  Step();
  Save("ad-interstitial.png");
  EXPECT_TRUE(CoversTheScreen());
  Tap({WIDTH * 0.5f, HEIGHT * 0.5f});
  EXPECT_EQ(sceneClicks, 0) << "the scene under the ad was pressed";
  EXPECT_EQ(closed, 0);

  engine::GameObject* close = OnOverlay("Interstitial/Close");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->GetComponentInChildren<engine::Text>()->text, "X");
  TapOn(*close);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(ad->IsShowing());
  EXPECT_EQ(OnOverlay("Interstitial"), nullptr);
  EXPECT_FALSE(CoversTheScreen());

  ad->Show();  // used up: nothing until it loads again
  Step();
  EXPECT_FALSE(ad->IsShowing());
  Loaded(ad)->Show();
  EXPECT_TRUE(ad->IsShowing());
}

TEST_F(FullScreenAdsTest, DestroyingAnInterstitialOnScreenTakesItAwayWithoutAClosedEvent) {
  auto ad = Loaded(Provider().CreateInterstitial("interstitial-unit"));
  int closed = 0;
  ad->OnAdClosed.AddListener([&] { ++closed; });
  ad->Show();
  // Draws the ad before it is destroyed; the step after Destroy redraws the picture without it.
  Step();
  ad->Destroy();
  Step();
  EXPECT_EQ(OnOverlay("Interstitial"), nullptr);
  EXPECT_FALSE(CoversTheScreen());
  EXPECT_EQ(closed, 0);
}

TEST_F(FullScreenAdsTest, ARewardedVideoCountsDownOnRealTimeThenRewardsThenCloses) {
  Provider().SetOptions({.rewardSeconds = 5.0f});
  auto ad = Loaded(Provider().CreateRewarded("rewarded-unit"));
  std::vector<std::string> seen;
  ad->OnUserEarnedReward.AddListener([&](const Reward&) { seen.push_back("reward"); });
  ad->OnAdClosed.AddListener([&] { seen.push_back("closed"); });
  E().GetClock().timeScale = 0.0f;  // a frozen game: the video plays on
  ad->Show();
  Step();
  EXPECT_TRUE(CoversTheScreen());
  EXPECT_EQ(Countdown(), "보상까지 5초");
  ASSERT_NE(OnOverlay("Rewarded/Close"), nullptr);
  EXPECT_FALSE(OnOverlay("Rewarded/Close")->ActiveSelf()) << "no way out before the reward";

  // About 2.5 of the 5 seconds remain after this, shown as 3. Two seconds later about 0.5 remain,
  // shown as 1, and the last 0.6 pass the end and bring the reward.
  StepSeconds(2.5f);
  Save("ad-rewarded.png");
  EXPECT_EQ(Countdown(), "보상까지 3초");
  StepSeconds(2.0f);
  EXPECT_EQ(Countdown(), "보상까지 1초");
  EXPECT_TRUE(seen.empty());
  StepSeconds(0.6f);
  EXPECT_EQ(seen, std::vector<std::string>{"reward"});
  EXPECT_EQ(Countdown(), "보상 지급 완료");
  Step(100);
  EXPECT_EQ(seen.size(), 1u) << "one reward per view";

  engine::GameObject* close = OnOverlay("Rewarded/Close");
  ASSERT_TRUE(close->ActiveSelf());
  TapOn(*close);
  EXPECT_EQ(seen, (std::vector<std::string>{"reward", "closed"}));
  EXPECT_EQ(OnOverlay("Rewarded"), nullptr);
  EXPECT_FALSE(ad->IsLoaded());
}

TEST_F(FullScreenAdsTest, AnAdOnScreenPlaysOnWhenItsOwnerLetsItGo) {
  Provider().SetOptions({.rewardSeconds = 1.0f});
  auto ad = Loaded(Provider().CreateRewarded("rewarded-unit"));
  int rewards = 0, closes = 0;
  ad->OnUserEarnedReward.AddListener([&](const Reward&) { ++rewards; });
  ad->OnAdClosed.AddListener([&] { ++closes; });
  ad->Show();
  std::weak_ptr<RewardedAd> watched = ad;
  // Drops the test's only owning reference. The weak pointer sees whether the ad still lives
  // without keeping it alive.
  ad.reset();
  StepSeconds(1.2f);
  EXPECT_EQ(rewards, 1);
  TapOn(*OnOverlay("Rewarded/Close"));
  EXPECT_EQ(closes, 1);
  Step();
  EXPECT_TRUE(watched.expired()) << "closed and let go: the ad is freed";
}

// Rounding up keeps the label at 1 until the time has run out: 0.2 gives 1. Time past the end is
// held at 0, where rounding alone would turn -1.0 into -1.
TEST(RewardedCountdown, RoundsTheRemainingSecondsUp) {
  for (const auto& [remaining, seconds] : {std::pair{5.0f, 5}, {4.01f, 5}, {4.0f, 4}, {0.2f, 1}, {-1.0f, 0}}) {
    EXPECT_EQ(RewardedScreen::CountdownSeconds(remaining), seconds) << remaining;
  }
}

}  // namespace
}  // namespace platform::ads::testing
