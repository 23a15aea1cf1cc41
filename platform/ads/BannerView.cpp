/*
 * Keeps the banner's strip in step with two facts: whether the ad is meant to show and whether its
 * load was filled. Show, Hide and the load's answer all lead to UpdateStrip, which builds the
 * strip when it is first needed and afterwards switches it on or off.
 */
#include "platform/ads/BannerView.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "platform/ads/AdProvider.h"
#include "platform/ads/BannerStrip.h"

namespace platform::ads {

std::shared_ptr<BannerView> BannerView::Create(AdProvider& provider, std::string unitId, AdSize size,
                                               AdPosition position) {
  return std::shared_ptr<BannerView>(new BannerView(provider, std::move(unitId), size, position));
}

BannerView::BannerView(AdProvider& provider, std::string unitId, AdSize size, AdPosition position)
    : LoadableAd(provider, "banner", std::move(unitId)), size_(size), position_(position) {}

BannerView::~BannerView() { engine::Destroy(strip_.Get()); }

void BannerView::Show() {
  shown_ = true;
  UpdateStrip();
}

void BannerView::Hide() {
  shown_ = false;
  UpdateStrip();
}

void BannerView::Destroy() {
  // Marked first: Loaded() is then false for good, so a later Show() cannot build a new strip.
  MarkDestroyed();
  engine::Destroy(strip_.Get());
  strip_.Reset();
}

bool BannerView::IsOnScreen() const {
  engine::GameObject* strip = strip_.Get();
  return strip != nullptr && strip->ActiveSelf() && !strip->IsDestroying();
}

void BannerView::OnLoadAnswered(bool) { UpdateStrip(); }

void BannerView::UpdateStrip() {
  const bool visible = shown_ && Loaded();
  engine::GameObject* strip = strip_.Get();
  // A strip already being destroyed counts as gone, so a visible banner gets a fresh one.
  if (strip == nullptr || strip->IsDestroying()) {
    if (!visible) return;
    strip = BuildBannerStrip(Provider().Overlay());
    strip_ = strip;
  }
  strip->SetActive(visible);
}

}  // namespace platform::ads
