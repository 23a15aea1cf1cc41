/*
 * Covers when an ad's load is answered and what happens when it fails, is never filled or loses
 * its ad first. Options are set on the provider before LoadAd, and time then advances only by
 * stepping frames, so each answer can be placed before or after a chosen moment. Error lines
 * logged by the engine are collected by the fixture, which lets the tests tell a quiet failure
 * from a reported one.
 */
#include <gtest/gtest.h>

#include "tests/platform/ads/AdFixture.h"

namespace platform::ads::testing {
namespace {

using LoadingTest = AdTest;

// 0.4 seconds is 20 frames, short of the delay. Six more make 26 frames or 0.52 seconds, just past
// it.
TEST_F(LoadingTest, ALoadIsAnsweredInALaterFrameOnceItsDelayHasPassed) {
  Provider().SetOptions({.loadSeconds = 0.5f});
  auto ad = Provider().CreateInterstitial("unit");
  ad->LoadAd({});
  EXPECT_FALSE(ad->IsLoaded());
  StepSeconds(0.4f);
  EXPECT_FALSE(ad->IsLoaded()) << "answered before its delay";
  StepSeconds(0.12f);
  EXPECT_TRUE(ad->IsLoaded());

  // Without a delay the answer still waits for the next frame.
  Provider().SetOptions({.loadSeconds = 0.0f});
  auto next = Provider().CreateRewarded("unit");
  next->LoadAd({});
  EXPECT_FALSE(next->IsLoaded());
  Step();
  EXPECT_TRUE(next->IsLoaded());
}

TEST_F(LoadingTest, TheDelayIsRealTimeSoAFrozenGameStillLoads) {
  // Game time stands still from here, so a delay counted in scaled time would never run out.
  E().GetClock().timeScale = 0.0f;
  auto ad = Provider().CreateRewarded("unit");
  ad->LoadAd({});
  StepSeconds(0.6f);
  EXPECT_TRUE(ad->IsLoaded());
}

// One way for a load to fail: the provider options and unit id that cause it, and whether an error
// line is expected.
struct FailedLoad {
  const char* name;
  AdProvider::Options options;
  const char* unitId;
  bool logsAnError;
};

class FailedLoadTest : public AdTest, public ::testing::WithParamInterface<FailedLoad> {};

TEST_P(FailedLoadTest, LeavesTheAdUnloadedAndShowingItDrawsNothing) {
  const FailedLoad& failure = GetParam();
  Provider().SetOptions(failure.options);
  auto interstitial = Provider().CreateInterstitial(failure.unitId);
  auto rewarded = Provider().CreateRewarded(failure.unitId);
  interstitial->LoadAd({});
  rewarded->LoadAd({});
  StepSeconds(1.0f);
  EXPECT_FALSE(interstitial->IsLoaded());
  EXPECT_FALSE(rewarded->IsLoaded());
  // Showing an ad that never loaded must be harmless: no screen, no overlay element and no error
  // line of its own.
  interstitial->Show();
  rewarded->Show();
  Step();
  EXPECT_FALSE(interstitial->IsShowing());
  EXPECT_FALSE(rewarded->IsShowing());
  EXPECT_EQ(OnOverlay("Interstitial"), nullptr);
  EXPECT_EQ(OnOverlay("Rewarded"), nullptr);
  EXPECT_EQ(errors.empty(), !failure.logsAnError);

  // A failed ad loads again once asked again, when the service fills.
  Provider().SetOptions({});
  // Fresh options cannot supply a unit id, so the retry is only for cases that have one.
  if (*failure.unitId == '\0') return;
  interstitial->LoadAd({});
  StepSeconds(1.0f);
  EXPECT_TRUE(interstitial->IsLoaded());
}

// The generator turns each case's name into the test's suffix, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, FailedLoadTest,
                         ::testing::Values(FailedLoad{"NoFill", {.fillRate = 0.0f}, "unit", false},
                                           FailedLoad{"ForcedFailure", {.failEveryLoad = true}, "unit", false},
                                           FailedLoad{"NoUnitId", {}, "", true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(LoadingTest, AFillRateFillsSomeLoadsAndTheSameSeedTheSameOnes) {
  // Setting the options again restarts the draw from the seed, so two runs on the same provider
  // can be compared load by load.
  const auto fills = [&](std::uint32_t seed) {
    Provider().SetOptions({.fillRate = 0.5f, .loadSeconds = 0.0f, .fillSeed = seed});
    std::vector<std::shared_ptr<InterstitialAd>> ads;
    for (int i = 0; i < 40; ++i) {
      ads.push_back(Provider().CreateInterstitial("unit"));
      ads.back()->LoadAd({});
    }
    // With no delay, this one frame answers all 40 loads.
    Step();
    std::vector<bool> loaded;
    for (const auto& ad : ads) loaded.push_back(ad->IsLoaded());
    return loaded;
  };
  const std::vector<bool> first = fills(7);
  const auto filled = std::count(first.begin(), first.end(), true);
  // About 20 of 40 are expected at a rate of 0.5. The accepted range of 9 to 31 is wide, so it
  // shows that some loads fill and some do not, without fixing the exact count.
  EXPECT_GT(filled, 8);
  EXPECT_LT(filled, 32);
  EXPECT_EQ(fills(7), first);
}

TEST_F(LoadingTest, DestroyedAndAbandonedAdsLoadNothing) {
  auto destroyed = Provider().CreateInterstitial("unit");
  destroyed->LoadAd({});
  destroyed->Destroy();
  auto abandoned = Provider().CreateRewarded("unit");
  abandoned->LoadAd({});
  abandoned.reset();  // the answer finds nobody
  StepSeconds(1.0f);
  EXPECT_FALSE(destroyed->IsLoaded());
  EXPECT_TRUE(errors.empty());
  destroyed->LoadAd({});
  // The refusal is logged inside LoadAd itself, before any frame is stepped. The destruction and
  // the abandoned load above logged nothing.
  ASSERT_EQ(errors.size(), 1u) << "a destroyed ad refuses to load, with a line that says so";
  EXPECT_NE(errors[0].find("destroyed interstitial \"unit\""), std::string::npos) << errors[0];
  StepSeconds(1.0f);
  EXPECT_FALSE(destroyed->IsLoaded());
}

TEST_F(LoadingTest, InitializationCompletesInTheNextFrame) {
  int completions = 0;
  Provider().Initialize([&] { ++completions; });
  EXPECT_FALSE(Provider().IsInitialized());
  EXPECT_EQ(completions, 0);
  Step();
  EXPECT_TRUE(Provider().IsInitialized());
  EXPECT_EQ(completions, 1);
  // Further frames must not run the callback again.
  Step(3);
  EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace platform::ads::testing
