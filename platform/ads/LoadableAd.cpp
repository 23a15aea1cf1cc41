/*
 * Runs an ad's load state and matches each answer by ticket number to the request waiting for it.
 */
#include "platform/ads/LoadableAd.h"

#include "engine/base/Log.h"
#include "platform/ads/AdProvider.h"

namespace platform::ads {

LoadableAd::LoadableAd(AdProvider& provider, std::string_view kind, std::string unitId)
    : provider_(provider), kind_(kind), unitId_(std::move(unitId)) {}

void LoadableAd::RequestLoad(const AdRequest& request) {
  if (state_ == State::Destroyed) {
    engine::Log::Error("Ads: the destroyed " + Describe() + " cannot load");
    return;
  }
  if (state_ == State::Loading) return;
  // A load may also start from Loaded; the ad then counts as not loaded until the answer comes.
  state_ = State::Loading;
  ticket_ = provider_.QueueLoad(weak_from_this(), request);
}

void LoadableAd::UseUp() {
  if (state_ == State::Loaded) state_ = State::Empty;
}

void LoadableAd::Answer(std::uint64_t ticket, bool filled) {
  // A destroyed ad is no longer Loading, so a late answer cannot revive it.
  if (state_ != State::Loading || ticket != ticket_) return;
  state_ = filled ? State::Loaded : State::Empty;
  OnLoadAnswered(filled);
}

}  // namespace platform::ads
