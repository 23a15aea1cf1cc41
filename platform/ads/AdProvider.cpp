/*
 * Queues initialisations and ad loads and answers them from BeginFrame, at the start of a later
 * frame. The ads hold the provider's ticket for a load, while the provider holds them only weakly,
 * so a queued load does not keep an ad alive. Callbacks may queue new work at will, since due
 * entries leave the queue before they are handled.
 */
#include "platform/ads/AdProvider.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIBuilder.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"

namespace platform::ads {
namespace {

// Takes the entries that are due out of `queue`, keeping their order; what their handling
// queues waits for a later frame.
template <class Entry, class IsDue>
std::vector<Entry> TakeDue(std::vector<Entry>& queue, IsDue isDue) {
  std::vector<Entry> due;
  // Moves a due entry out and erases its emptied slot in the same pass.
  std::erase_if(queue, [&](Entry& entry) {
    if (!isDue(entry)) return false;
    due.push_back(std::move(entry));
    return true;
  });
  return due;
}

}  // namespace

// `options_` is declared before `fillDraws_` and so is ready when the seed is read; keep that
// order in the class.
AdProvider::AdProvider(engine::Engine& engine) : engine_(engine), fillDraws_(options_.fillSeed) {}

AdProvider::~AdProvider() = default;

AdProvider& AdProvider::Of(engine::Engine& engine) { return engine.OwnedModule<AdProvider>(); }

void AdProvider::SetOptions(Options options) {
  options.fillRate = std::clamp(options.fillRate, 0.0f, 1.0f);
  options.loadSeconds = std::max(options.loadSeconds, 0.0f);
  options.rewardSeconds = std::max(options.rewardSeconds, 0.0f);
  options_ = options;
  // Reseeding makes the draws start over. Loads already queued keep their due time, but their fill
  // is decided by the new options.
  fillDraws_.seed(options_.fillSeed);
}

void AdProvider::Initialize(std::function<void()> onInitialized) {
  initializing_.push_back({engine_.GetClock().frameCount, std::move(onInitialized)});
}

std::shared_ptr<BannerView> AdProvider::CreateBanner(std::string unitId, AdSize size, AdPosition position) {
  return BannerView::Create(*this, std::move(unitId), size, position);
}

std::shared_ptr<InterstitialAd> AdProvider::CreateInterstitial(std::string unitId) {
  return InterstitialAd::Create(*this, std::move(unitId));
}

std::shared_ptr<RewardedAd> AdProvider::CreateRewarded(std::string unitId) {
  return RewardedAd::Create(*this, std::move(unitId));
}

engine::GameObject& AdProvider::Overlay() {
  // An overlay that is being destroyed counts as gone, and a new one is made.
  if (engine::GameObject* overlay = overlay_.Get(); overlay != nullptr && !overlay->IsDestroying()) return *overlay;
  engine::Canvas* canvas = engine::ui::CreateCanvas(engine_, "AdOverlay", SORTING_ORDER);
  engine_.DontDestroyOnLoad(&canvas->gameObject());
  overlay_ = &canvas->gameObject();
  return canvas->gameObject();
}

std::uint64_t AdProvider::QueueLoad(std::weak_ptr<LoadableAd> ad, const AdRequest&) {
  const engine::Clock& clock = engine_.GetClock();
  // Tickets start at 1 and are not reused. A load asked for at 10.0 with 0.5 seconds is due at
  // 10.5.
  pending_.push_back({std::move(ad), ++lastTicket_, clock.frameCount, clock.unscaledTime + options_.loadSeconds});
  return lastTicket_;
}

bool AdProvider::Fills(const LoadableAd& ad) {
  if (ad.UnitId().empty()) {
    engine::Log::Error("Ads: the " + ad.Describe() + " has no unit id and cannot load");
    return false;
  }
  if (options_.failEveryLoad) return false;
  // Returns without a draw, so full fill leaves the random sequence untouched. At rate 0 no draw
  // is below the limit, so nothing fills.
  if (options_.fillRate >= 1.0f) return true;
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(fillDraws_) < options_.fillRate;
}

void AdProvider::BeginFrame() {
  const engine::Clock& clock = engine_.GetClock();
  for (PendingInitialize& request :
       TakeDue(initializing_, [&](const PendingInitialize& r) { return r.frame < clock.frameCount; })) {
    initialized_ = true;
    if (request.onInitialized) request.onInitialized();
  }

  const auto isDue = [&](const PendingLoad& load) {
    // The frame test matters when loadSeconds is 0: the load is due at once but still waits for
    // the next frame.
    return load.frame < clock.frameCount && load.due <= clock.unscaledTime;
  };
  for (PendingLoad& load : TakeDue(pending_, isDue)) {
    // The lock keeps the ad alive until Answer returns, even if its callback drops the last other
    // owner.
    std::shared_ptr<LoadableAd> ad = load.ad.lock();
    if (!ad) continue;
    const bool filled = Fills(*ad);
    engine::Log::Debug("Ads: " + ad->Describe() + (filled ? " loaded" : " not filled"));
    ad->Answer(load.ticket, filled);
  }
}

}  // namespace platform::ads
