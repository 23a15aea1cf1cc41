#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ads/AdTypes.h"

namespace platform::ads {

class AdProvider;

// The load cycle every kind of ad shares. A load asks the provider, whose answer (filled or
// not) arrives on the main thread in a later frame; a second load while one is in flight is
// ignored; a destroyed ad loads nothing more. Ads are shared objects: the provider and the
// screens only hold weak references, so dropping the last owner ends the ad.
class LoadableAd : public std::enable_shared_from_this<LoadableAd> {
 public:
  virtual ~LoadableAd() = default;
  LoadableAd(const LoadableAd&) = delete;
  LoadableAd& operator=(const LoadableAd&) = delete;

  const std::string& UnitId() const { return unitId_; }
  std::string_view Kind() const { return kind_; }
  // The kind and unit id, for log lines: interstitial "unit-id".
  std::string Describe() const { return kind_ + " \"" + unitId_ + "\""; }

 protected:
  LoadableAd(AdProvider& provider, std::string_view kind, std::string unitId);

  void RequestLoad(const AdRequest& request);
  bool Loaded() const { return state_ == State::Loaded; }
  bool Destroyed() const { return state_ == State::Destroyed; }
  // Showing uses a loaded ad up; the next show needs a new load.
  void UseUp();
  void MarkDestroyed() { state_ = State::Destroyed; }
  AdProvider& Provider() const { return provider_; }

  // After the answer has been stored.
  virtual void OnLoadAnswered(bool /*filled*/) {}

 private:
  friend class AdProvider;
  enum class State { Empty, Loading, Loaded, Destroyed };

  // The provider's answer to the load numbered `ticket`; stale answers are dropped.
  void Answer(std::uint64_t ticket, bool filled);

  AdProvider& provider_;
  std::string kind_;
  std::string unitId_;
  State state_ = State::Empty;
  std::uint64_t ticket_ = 0;
};

}  // namespace platform::ads
