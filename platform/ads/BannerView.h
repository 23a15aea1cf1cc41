#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/LoadableAd.h"

namespace engine {
class GameObject;
}

namespace platform::ads {

// A banner: a strip across the bottom of the screen. Like a phone's banner it shows itself
// once loaded unless it has been hidden; it is on screen while loaded, shown and not destroyed.
class BannerView : public LoadableAd {
 public:
  static constexpr float HEIGHT = 160.0f;  // canvas units of the 1440 x 2960 overlay

  static std::shared_ptr<BannerView> Create(AdProvider& provider, std::string unitId, AdSize size, AdPosition position);
  ~BannerView() override;

  void LoadAd(const AdRequest& request) { RequestLoad(request); }
  void Show();
  void Hide();
  // Takes the banner off the screen for good.
  void Destroy();

  bool IsOnScreen() const;
  AdSize Size() const { return size_; }
  AdPosition Position() const { return position_; }

 private:
  BannerView(AdProvider& provider, std::string unitId, AdSize size, AdPosition position);
  void OnLoadAnswered(bool filled) override;
  void UpdateStrip();

  AdSize size_;
  AdPosition position_;
  bool shown_ = true;
  engine::Ref<engine::GameObject> strip_;
};

}  // namespace platform::ads
