#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class LocalizedText;
}  // namespace engine

namespace platform::ads {

class RewardedAd;

// The house video on the overlay: it plays on real time (so a frozen game does not stop it)
// with the seconds to the reward counting down, then rewards the player and shows the "X" that closes it.
class RewardedScreen : public engine::Component {
 public:
  static RewardedScreen* Build(engine::GameObject& overlay, std::shared_ptr<RewardedAd> ad, float seconds);

  // Localization keys: the countdown ("{0}" the seconds to go) and the line once rewarded.
  static constexpr std::string_view COUNTDOWN_KEY = "ad_reward_countdown", REWARDED_KEY = "ad_rewarded";
  // The whole seconds still to play, rounded up, that the countdown shows.
  static int CountdownSeconds(float remainingSeconds);

  bool Rewarded() const { return rewarded_; }
  void Update() override;
  void Close();

 private:
  void ShowProgress();

  std::shared_ptr<RewardedAd> ad_;  // kept alive while on screen
  float seconds_ = 0.0f;            // length of the video, real seconds
  float played_ = 0.0f;             // real seconds played so far
  bool rewarded_ = false;
  engine::Ref<engine::LocalizedText> countdown_;
  engine::Ref<engine::Image> progress_;
  engine::Ref<engine::GameObject> close_;
};

}  // namespace platform::ads
