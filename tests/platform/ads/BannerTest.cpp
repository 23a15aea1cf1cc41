/*
 * Takes a banner ad through loading, hiding, showing, destruction and a scene change, and judges
 * it by its own state, by the pixels of the drawn frame and by which scene buttons still get their
 * taps. The pixel helpers read the last drawn frame, so a test steps once after a change before it
 * looks at the picture. A load is answered some frames after the request, which is why 0.6 seconds
 * are stepped after asking for one.
 */
#include <gtest/gtest.h>

#include "platform/ads/HouseAdLook.h"
#include "tests/platform/ads/AdFixture.h"

namespace platform::ads::testing {
namespace {

class BannerTest : public AdTest {
 protected:
  // 0.6 seconds is 30 frames of 0.02 seconds, long enough for the default load delay. Nothing is
  // asserted here, so callers check IsOnScreen themselves.
  std::shared_ptr<BannerView> LoadedBanner() {
    auto banner = Provider().CreateBanner("banner-unit", AdSize::Banner, AdPosition::Bottom);
    banner->LoadAd({});
    StepSeconds(0.6f);
    return banner;
  }
  // At the left edge: the strip's colour (below the badge), its accent line at the top, and
  // neither just above it.
  bool StripDrawn() const {
    // Rows count up from the bottom edge starting at 0, so the top row of a 60-pixel strip is row
    // 59.
    return Near(PixelAt(8, 10), house_ad::BANNER) && Near(PixelAt(8, STRIP_PIXELS - 1), house_ad::ACCENT);
  }
  bool AboveStripDrawn() const {
    // Row 62: rows 60 and 61 are left unread, which keeps the check clear of the strip's edge.
    const engine::Rgba8 above = PixelAt(8, STRIP_PIXELS + 2);
    return Near(above, house_ad::BANNER) || Near(above, house_ad::ACCENT);
  }

  static constexpr int STRIP_PIXELS = static_cast<int>(BannerView::HEIGHT * PIXELS_PER_UNIT);  // 60
};

TEST_F(BannerTest, ALoadedBannerShowsItselfAsAStripAcrossTheBottom) {
  auto banner = Provider().CreateBanner("banner-unit", AdSize::Banner, AdPosition::Bottom);
  banner->LoadAd({});
  Step();
  EXPECT_FALSE(banner->IsOnScreen()) << "nothing to show before the load";
  StepSeconds(0.6f);
  EXPECT_TRUE(banner->IsOnScreen());
  Step();
  Save("ad-banner.png");
  EXPECT_TRUE(StripDrawn());
  EXPECT_TRUE(Near(PixelAt(WIDTH - 8, 4), house_ad::BANNER)) << "the strip spans the whole width";
  EXPECT_FALSE(AboveStripDrawn()) << "the strip is " << BannerView::HEIGHT << " canvas units high";
  engine::GameObject* headline = OnOverlay("Banner/Headline");
  ASSERT_NE(headline, nullptr);
  EXPECT_EQ(headline->GetComponent<engine::Text>()->text, "닌자 레이싱 — 지금 친구와 달려보세요");
  EXPECT_TRUE(errors.empty());
}

TEST_F(BannerTest, HideShowAndDestroy) {
  auto banner = Provider().CreateBanner("banner-unit", AdSize::Banner, AdPosition::Bottom);
  banner->LoadAd({});
  banner->Hide();  // as an app does right after asking for one
  StepSeconds(0.6f);
  Step();
  // The load was answered while the banner was hidden, and that answer must not bring the strip
  // up.
  EXPECT_FALSE(banner->IsOnScreen());
  EXPECT_FALSE(StripDrawn());

  banner->Show();
  Step();
  EXPECT_TRUE(StripDrawn());
  banner->Hide();
  Step();
  EXPECT_FALSE(StripDrawn());

  // No frame is drawn between these two calls, so the destruction has to win over the pending
  // show.
  banner->Show();
  banner->Destroy();
  Step();
  EXPECT_FALSE(banner->IsOnScreen());
  EXPECT_FALSE(StripDrawn());
  EXPECT_EQ(OnOverlay("Banner"), nullptr) << "the strip is gone, not hidden";
  banner->Show();
  banner->LoadAd({});
  StepSeconds(0.6f);
  EXPECT_FALSE(banner->IsOnScreen()) << "a destroyed banner never comes back";
}

TEST_F(BannerTest, TheStripTakesTheTouchesOnItAndOnlyThose) {
  // The lower button spans 20 to 140 canvas units above the bottom edge, which is 7.5 to 52.5
  // pixels and wholly under the 60-pixel strip. The upper one spans 127.5 to 172.5 pixels, clear
  // of it.
  int under = 0, above = 0;
  // Scene buttons at the very bottom of the canvas (y -1480 is the bottom edge) and above the strip.
  SceneButton({0.0f, -1480.0f + 80.0f}, {600.0f, 120.0f}, under);
  SceneButton({0.0f, -1480.0f + 400.0f}, {600.0f, 120.0f}, above);
  auto banner = LoadedBanner();
  ASSERT_TRUE(banner->IsOnScreen());
  Tap({WIDTH * 0.5f, 30.0f});   // on the strip
  Tap({WIDTH * 0.5f, 150.0f});  // 400 canvas units up
  EXPECT_EQ(under, 0) << "a touch on the banner reached the scene under it";
  EXPECT_EQ(above, 1);

  banner->Hide();
  Step();
  Tap({WIDTH * 0.5f, 30.0f});
  EXPECT_EQ(under, 1) << "a hidden banner takes no touches";
}

TEST_F(BannerTest, TheOverlayOutlivesSceneChanges) {
  E().Scenes().Register("First", [](engine::Engine&) {});
  E().Scenes().Register("Second", [](engine::Engine&) {});
  ASSERT_TRUE(E().LoadSceneNow("First"));
  auto banner = LoadedBanner();
  ASSERT_TRUE(banner->IsOnScreen());
  ASSERT_TRUE(E().LoadScene("Second"));
  Step(2);
  EXPECT_TRUE(banner->IsOnScreen());
  EXPECT_TRUE(StripDrawn());
}

}  // namespace
}  // namespace platform::ads::testing
