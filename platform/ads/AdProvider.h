#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "platform/ads/AdTypes.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace platform::ads {

class BannerView;
class InterstitialAd;
class LoadableAd;
class RewardedAd;

// The advertising service of this machine, standing in for the phone's: one per engine (Of),
// a module of the frame loop. Loads are answered at the start of a frame, on the main thread,
// once `loadSeconds` of real time have passed and never in the frame they were asked in; an
// answer is filled with the chance `fillRate`, or never when `failEveryLoad` is set, and a
// load without a unit id is never filled. Ads are drawn as house ads on one persistent
// overlay canvas above every scene (under the toasts).
class AdProvider : public engine::EngineModule {
 public:
  static constexpr int SORTING_ORDER = 900;  // over every scene canvas, under the toasts (1000)

  struct Options {
    float fillRate = 1.0f;        // chance that a load is filled, 0 to 1
    bool failEveryLoad = false;   // forced failure: no load is filled
    float loadSeconds = 0.5f;     // real seconds from a load request to its answer
    float rewardSeconds = 5.0f;   // real seconds a rewarded video plays before it rewards
    std::uint32_t fillSeed = 1u;  // seed of the fill draws (only drawn when fillRate < 1)
  };

  explicit AdProvider(engine::Engine& engine);
  ~AdProvider() override;

  static AdProvider& Of(engine::Engine& engine);

  void SetOptions(Options options);
  const Options& GetOptions() const { return options_; }

  // Starts the service; `onInitialized` (optional) runs at the start of the next frame.
  void Initialize(std::function<void()> onInitialized);
  bool IsInitialized() const { return initialized_; }

  std::shared_ptr<BannerView> CreateBanner(std::string unitId, AdSize size, AdPosition position);
  std::shared_ptr<InterstitialAd> CreateInterstitial(std::string unitId);
  std::shared_ptr<RewardedAd> CreateRewarded(std::string unitId);

  // The canvas the ads are drawn on, made on first use and kept across scenes.
  engine::GameObject& Overlay();
  engine::Engine& GetEngine() const { return engine_; }

  void BeginFrame() override;

 private:
  friend class LoadableAd;
  struct PendingLoad {
    std::weak_ptr<LoadableAd> ad;
    std::uint64_t ticket = 0;
    std::int64_t frame = 0;  // asked in this frame
    double due = 0.0;        // real time of the answer
  };
  // Returns the ticket the answer will carry.
  std::uint64_t QueueLoad(std::weak_ptr<LoadableAd> ad, const AdRequest& request);
  bool Fills(const LoadableAd& ad);

  engine::Engine& engine_;
  Options options_;
  std::mt19937 fillDraws_;
  std::vector<PendingLoad> pending_;
  std::uint64_t lastTicket_ = 0;
  struct PendingInitialize {
    std::int64_t frame = 0;  // asked in this frame
    std::function<void()> onInitialized;
  };
  std::vector<PendingInitialize> initializing_;
  bool initialized_ = false;
  engine::Ref<engine::GameObject> overlay_;
};

}  // namespace platform::ads
