#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace platform::ads {

class RewardedAd;

// The house video on the overlay: it plays on real time (so a frozen game does not stop it)
// with "보상까지 N초" counting down, then rewards the player and shows the "X" that closes it.
class RewardedScreen : public engine::Component {
 public:
  static RewardedScreen* Build(engine::GameObject& overlay, std::shared_ptr<RewardedAd> ad, float seconds);

  // "보상까지 N초" with N the whole seconds still to play, rounded up.
  static std::string CountdownText(float remainingSeconds);
  static constexpr const char* REWARDED_TEXT = "보상 지급 완료";

  bool Rewarded() const { return rewarded_; }
  void Update() override;
  void Close();

 private:
  void ShowProgress();

  std::shared_ptr<RewardedAd> ad_;  // kept alive while on screen
  float seconds_ = 0.0f;            // length of the video, real seconds
  float played_ = 0.0f;             // real seconds played so far
  bool rewarded_ = false;
  engine::Ref<engine::Text> countdown_;
  engine::Ref<engine::Image> progress_;
  engine::Ref<engine::GameObject> close_;
};

}  // namespace platform::ads
