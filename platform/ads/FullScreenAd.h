#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/ui/UIEvent.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/LoadableAd.h"

namespace engine {
class GameObject;
}

namespace platform::ads {

// An ad that covers the screen when shown: showing uses the load up and puts its screen on
// the overlay; the screen's "X" takes it off again and raises OnAdClosed. An ad on screen is
// kept alive by its screen, even when its owner lets it go.
class FullScreenAd : public LoadableAd {
 public:
  engine::UIEvent<> OnAdClosed;

  void LoadAd(const AdRequest& request) { RequestLoad(request); }
  bool IsLoaded() const { return Loaded(); }
  bool IsShowing() const { return screen_.Get() != nullptr; }

 protected:
  using LoadableAd::LoadableAd;

  // Does nothing (and logs) unless loaded; otherwise the screen `build` makes on the overlay.
  void ShowScreen(const std::function<engine::GameObject*(engine::GameObject& overlay)>& build);
  // Off the screen, without a closed event.
  void TakeOffScreen();
  // The screen's "X".
  void Close();

 private:
  engine::Ref<engine::GameObject> screen_;
};

}  // namespace platform::ads
