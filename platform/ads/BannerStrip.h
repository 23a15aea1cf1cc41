#pragma once

namespace engine {
class GameObject;
}

namespace platform::ads {

// The house banner drawn for a banner ad: a strip of BannerView::HEIGHT across the bottom
// of the overlay, which takes the touches that land on it.
engine::GameObject* BuildBannerStrip(engine::GameObject& overlay);

}  // namespace platform::ads
