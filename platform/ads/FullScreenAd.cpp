/*
 * Moves an ad from loaded to showing to closed, with screen_ as the record of whether it is
 * showing.
 */
#include "platform/ads/FullScreenAd.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "platform/ads/AdProvider.h"

namespace platform::ads {

void FullScreenAd::ShowScreen(const std::function<engine::GameObject*(engine::GameObject& overlay)>& build) {
  if (!IsLoaded()) {
    engine::Log::Debug("Ads: " + Describe() + " is not loaded; nothing shown");
    return;
  }
  // Used up before the screen is built, so one load gives one screen.
  UseUp();
  screen_ = build(Provider().Overlay());
}

void FullScreenAd::TakeOffScreen() {
  engine::Destroy(screen_.Get());
  screen_.Reset();
}

void FullScreenAd::Close() {
  if (!IsShowing()) return;
  auto keepAlive = shared_from_this();  // the screen, its last owner, goes now
  TakeOffScreen();
  // Raised after screen_ is cleared, so listeners already see IsShowing() as false.
  OnAdClosed.Invoke();
}

}  // namespace platform::ads
