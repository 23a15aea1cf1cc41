/*
 * Builds a full-screen house interstitial from coloured blocks and localized labels, and passes a
 * press of its "X" on to the ad. Build hangs the whole picture under one root object, adds the
 * InterstitialScreen component to that same root and gives it a share in the ad before the "X" is
 * wired up. Close takes nothing off the screen itself; it only asks the ad to close.
 */
#include "platform/ads/InterstitialScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "platform/ads/HouseAdLook.h"
#include "platform/ads/InterstitialAd.h"

namespace platform::ads {
namespace {

constexpr int PANEL_FONT_SIZE = 60;  // canvas units

}  // namespace

InterstitialScreen* InterstitialScreen::Build(engine::GameObject& overlay, std::shared_ptr<InterstitialAd> ad) {
  engine::GameObject* root =
      house_ad::CreateAdScreen(overlay, "Interstitial", "ad_interstitial_title", "ad_interstitial_subtitle");

  engine::Image* picture =
      house_ad::CreateBlock(*root, "Picture", {{0.5f, 0.5f}, {0.0f, 0.0f}, {1200.0f, 1000.0f}}, house_ad::PANEL);
  // A race in three runners: the track, the ninjas on it and the chequered finish line.
  engine::Image* track = house_ad::CreateBlock(picture->gameObject(), "Track",
                                               {{0.5f, 0.5f}, {0.0f, -150.0f}, {1200.0f, 160.0f}}, house_ad::ACCENT);
  constexpr engine::Color RUNNERS[] = {engine::Color::White(), engine::Color::FromBytes(220, 60, 60),
                                       engine::Color::FromBytes(250, 204, 64)};
  // The runners stand at x 260, 480 and 700; i % 2 puts the middle one 30 units lower, at y -10
  // instead of 20.
  for (int i = 0; i < 3; ++i) {
    house_ad::CreateBlock(track->gameObject(), "Runner",
                          {{0.0f, 0.5f},
                           {260.0f + 220.0f * static_cast<float>(i), 20.0f - 30.0f * static_cast<float>(i % 2)},
                           {70.0f, 90.0f}},
                          RUNNERS[i]);
  }
  // Four rows of 40 units match the track's height of 160. Row plus column alternates the colours:
  // cell (0, 0) is dark, (0, 1) white.
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 2; ++column) {
      const bool dark = (row + column) % 2 == 0;
      house_ad::CreateBlock(track->gameObject(), "Finish",
                            {{1.0f, 0.0f},
                             {-140.0f + 40.0f * static_cast<float>(column), 20.0f + 40.0f * static_cast<float>(row)},
                             {40.0f, 40.0f}},
                            dark ? engine::Color::FromBytes(20, 20, 24) : engine::Color::White());
    }
  }
  house_ad::CreateLabel(picture->gameObject(), "Modes", {{0.5f, 0.5f}, {0.0f, 200.0f}, {1100.0f, 120.0f}},
                        "ad_interstitial_modes", PANEL_FONT_SIZE);

  auto* screen = root->AddComponent<InterstitialScreen>();
  screen->ad_ = std::move(ad);
  // The listener holds a bare pointer to the component, so the button must not outlive it.
  house_ad::CreateCloseButton(*root)->onClick.AddListener([screen] { screen->Close(); });
  return screen;
}

void InterstitialScreen::Close() {
  if (ad_) ad_->Close();
}

}  // namespace platform::ads
