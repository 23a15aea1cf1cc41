/*
 * Builds the rewarded ad's screen and runs its clock: a bar fills and a countdown falls until the
 * video's length has been played, then the ad is told that the reward is earned. Build creates the
 * parts, stores references to those that change and draws the first state. After that, Update adds
 * up real time each frame and redraws through ShowProgress. The switch to rewarded happens once,
 * and Close does nothing before it.
 */
#include "platform/ads/RewardedScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Text.h"
#include "platform/ads/HouseAdLook.h"
#include "platform/ads/RewardedAd.h"

namespace platform::ads {
namespace {

constexpr int VIDEO_FONT_SIZE = 70;  // canvas units
constexpr int COUNTDOWN_FONT_SIZE = 52;
constexpr int HINT_FONT_SIZE = 52;
constexpr float VIDEO_WIDTH = 1300.0f, VIDEO_HEIGHT = 731.0f;  // 16:9, canvas units
constexpr float BAR_WIDTH = 1200.0f, BAR_HEIGHT = 24.0f;       // canvas units

}  // namespace

RewardedScreen* RewardedScreen::Build(engine::GameObject& overlay, std::shared_ptr<RewardedAd> ad, float seconds) {
  engine::GameObject* root = house_ad::CreateAdScreen(overlay, "Rewarded", "ad_rewarded_title", "ad_rewarded_subtitle");

  engine::Image* video =
      house_ad::CreateBlock(*root, "Video", {{0.5f, 0.5f}, {0.0f, 0.0f}, {VIDEO_WIDTH, VIDEO_HEIGHT}}, house_ad::PANEL);
  house_ad::CreateLabel(video->gameObject(), "Scene", {{0.5f, 0.5f}, {0.0f, 60.0f}, {1200.0f, 140.0f}},
                        "ad_rewarded_scene", VIDEO_FONT_SIZE, true);
  // Track and progress share one place, so the filled part lies exactly over the dark bar.
  const engine::ui::Place bar{{0.5f, 0.0f}, {0.0f, 60.0f}, {BAR_WIDTH, BAR_HEIGHT}};
  house_ad::CreateBlock(video->gameObject(), "Track", bar, engine::Color::FromBytes(20, 28, 48));
  engine::Image* progress = house_ad::CreateBlock(video->gameObject(), "Progress", bar, house_ad::ACCENT);
  progress->type = engine::ImageType::Filled;
  progress->fillMethod = engine::FillMethod::Horizontal;
  progress->fillOrigin = 0;

  house_ad::CreateLabel(*root, "Hint", {{0.5f, 0.5f}, {0.0f, -520.0f}, {1300.0f, 100.0f}}, "ad_rewarded_hint",
                        HINT_FONT_SIZE);

  // The x offset comes to -140 - 80 - 210 = -430, which keeps the pill to the left of the corner
  // kept for the "X".
  engine::Image* pill = house_ad::CreateBlock(
      *root, "Countdown", {{1.0f, 1.0f}, {-house_ad::CLOSE_SIZE - 80.0f - 210.0f, -110.0f}, {400.0f, 110.0f}},
      house_ad::CLOSE);
  engine::Text* countdown =
      house_ad::CreateCaption(*pill, std::string(COUNTDOWN_KEY), COUNTDOWN_FONT_SIZE, engine::Color::White(),
                              {std::to_string(CountdownSeconds(seconds))});

  auto* screen = root->AddComponent<RewardedScreen>();
  screen->ad_ = std::move(ad);
  screen->seconds_ = seconds;
  screen->countdown_ = countdown->GetComponent<engine::LocalizedText>();
  screen->progress_ = progress;
  engine::Button* close = house_ad::CreateCloseButton(*root);
  close->onClick.AddListener([screen] { screen->Close(); });
  // Hidden until Update reaches the end of the video.
  close->gameObject().SetActive(false);
  screen->close_ = &close->gameObject();
  // Has to come after the fields are set, because it reads the length and both references.
  screen->ShowProgress();
  return screen;
}

// Rounding up keeps a started second on display: 4.2 shows 5 and 0.3 shows 1. Negative input
// counts as 0.
int RewardedScreen::CountdownSeconds(float remainingSeconds) {
  return static_cast<int>(std::ceil(std::max(remainingSeconds, 0.0f)));
}

void RewardedScreen::Update() {
  if (rewarded_) return;
  played_ += GetEngine().GetClock().unscaledDeltaTime;
  ShowProgress();
  if (played_ < seconds_) return;
  // Set before Earn, so that a Close called from within the reward's handlers already passes its
  // check, and later frames return at the top of Update.
  rewarded_ = true;
  if (engine::GameObject* close = close_.Get()) close->SetActive(true);
  if (ad_) ad_->Earn();
}

void RewardedScreen::ShowProgress() {
  const float remaining = std::max(seconds_ - played_, 0.0f);
  if (engine::LocalizedText* countdown = countdown_.Get()) {
    // The last redraw comes from Update before rewarded_ is set, so it is the remaining time of 0
    // that brings up the reward line.
    if (rewarded_ || remaining <= 0.0f) {
      countdown->SetKey(std::string(REWARDED_KEY));
    } else {
      countdown->SetKey(std::string(COUNTDOWN_KEY), {std::to_string(CountdownSeconds(remaining))});
    }
  }
  // A length of 0 or less shows a full bar and avoids the division. Otherwise the share is capped
  // at 1, as the last frame usually overshoots.
  if (engine::Image* progress = progress_.Get())
    progress->SetFillAmount(seconds_ > 0.0f ? std::min(played_ / seconds_, 1.0f) : 1.0f);
}

void RewardedScreen::Close() {
  if (!rewarded_) return;
  if (ad_) ad_->Close();
}

}  // namespace platform::ads
