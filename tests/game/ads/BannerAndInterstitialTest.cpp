/*
 * Drives the ad manager frame by frame and checks what the engine shows as a banner or an
 * interstitial. The tests sign a player up, let pending loads finish, trigger an ad through a
 * scene change or a direct call, and step the engine before looking. Sign-in, story stages and the
 * purchase that removes ads change what the same calls may show.
 */
#include <gtest/gtest.h>

#include "game/single_player/StoryGameManager.h"
#include "tests/game/ads/AdManagerFixture.h"

namespace game::testing {
namespace {

using BannerAndInterstitialTest = AdManagerTest;

TEST_F(BannerAndInterstitialTest, TheBannerComesWithTheSignedInPlayerAndLeavesInAStoryStage) {
  WaitForLoads();
  EXPECT_FALSE(Shown(E(), "Banner")) << "the banner waits, hidden, for ShowBanner";
  SignUp("viewer");
  Step();
  EXPECT_TRUE(Shown(E(), "Banner")) << "a user update shows it in the main scene";

  StoryGameManager* stage = Enter(1);
  ASSERT_NE(stage, nullptr);
  EXPECT_FALSE(Shown(E(), "Banner")) << "entering StoryGameScene hides it";
  // Updates during play (a balance that changes) do not bring it back.
  bool credited = false;
  // A zero change still makes the full trip to the backend, so its callback proves that an account
  // answer arrived during play. The direct ShowBanner after it must be ignored too.
  Account().UpdateSilver(0, [&] { credited = true; }, {});
  ASSERT_TRUE(StepUntil([&] { return credited; }));
  Ads().ShowBanner();
  Step();
  EXPECT_FALSE(Shown(E(), "Banner"));

  ASSERT_TRUE(E().LoadScene(SceneNames::MAIN));
  Step(2);
  Ads().ShowBanner();
  Step();
  EXPECT_TRUE(Shown(E(), "Banner")) << "back on a menu screen";
}

TEST_F(BannerAndInterstitialTest, EveryThirdStoryStageLeftShowsTheInterstitialUntilItsX) {
  SignUp("player");
  WaitForLoads();
  // Stage 1 is entered in each round; `stage` counts departures. The comparison also fails on an
  // interstitial that comes too early.
  for (int stage = 1; stage <= StoryGameManager::INTERSTITIAL_EVERY; ++stage) {
    ASSERT_NE(Enter(1), nullptr);
    ASSERT_TRUE(E().LoadScene(SceneNames::MAIN));
    Step(2);
    EXPECT_EQ(Shown(E(), "Interstitial"), stage == StoryGameManager::INTERSTITIAL_EVERY) << "after stage " << stage;
  }
  TapOn("Interstitial/Close");
  EXPECT_FALSE(Shown(E(), "Interstitial"));
  // Closing asked for the next one.
  WaitForLoads();
  Ads().ShowInterstitial();
  Step();
  EXPECT_TRUE(Shown(E(), "Interstitial"));
}

class InterstitialNotLoadedTest : public AdManagerTest {
 protected:
  platform::ads::AdProvider::Options ProviderOptions() const override { return {.failEveryLoad = true}; }
};

TEST_F(InterstitialNotLoadedTest, IsAskedForAndShownOnALaterCall) {
  SignUp("early");
  WaitForLoads();  // the first load failed
  // From here loads succeed, but none has been made yet, so the next call can start a load and
  // show nothing.
  Provider().SetOptions({});
  Ads().ShowInterstitial();
  Step();
  EXPECT_FALSE(Shown(E(), "Interstitial")) << "an interstitial is never waited for";
  WaitForLoads();
  Ads().ShowInterstitial();
  Step();
  EXPECT_TRUE(Shown(E(), "Interstitial")) << "the call before asked for this one";
}

TEST_F(BannerAndInterstitialTest, RemovingAdsTakesTheBannerAtOnceAndInterstitialsForGoodButNotVideos) {
  SignUp("buyer");
  WaitForLoads();
  ASSERT_TRUE(Shown(E(), "Banner"));
  bool bannerAtPurchase = true;
  // The lambda looks at the banner inside the purchase callback, before another frame is stepped.
  // The flag starts as true so that a callback that does not run fails the test.
  BuyRemoveAds([&] { bannerAtPurchase = Shown(E(), "Banner"); });
  EXPECT_FALSE(bannerAtPurchase) << "the banner outlived the purchase's answer";
  EXPECT_TRUE(Account().NoAd());

  // Waiting for loads in each round gives an interstitial requested by one call the chance to
  // appear on the next, which must not happen.
  for (int call = 0; call < 3; ++call) {
    Ads().ShowBanner();
    Ads().ShowInterstitial();
    WaitForLoads();
  }
  EXPECT_FALSE(Shown(E(), "Banner"));
  EXPECT_FALSE(Shown(E(), "Interstitial"));
  EXPECT_EQ(OnOverlay(E(), "Banner"), nullptr) << "the banner is destroyed, not hidden";

  const std::optional<std::int32_t> paid = WatchRewardedVideo();
  ASSERT_TRUE(paid.has_value()) << "rewarded videos stay";
  EXPECT_EQ(Settings().Reward(), 1);
}

}  // namespace
}  // namespace game::testing
