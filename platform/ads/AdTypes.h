#pragma once

#include <string>

namespace platform::ads {

// What a load asks for. The local provider has no targeting, so the default request is the
// only one.
struct AdRequest {};

// The standard banner: the full width of the screen, BannerView::HEIGHT canvas units high.
enum class AdSize { Banner };

// Where a banner sits on the screen.
enum class AdPosition { Bottom };

// What a rewarded ad grants when the video has played.
struct Reward {
  std::string Type;
  double Amount = 0.0;
};

}  // namespace platform::ads
