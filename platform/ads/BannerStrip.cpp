/*
 * Builds the picture of a banner ad: a bottom strip with an accent line, an icon, a headline, a
 * play block and the ad badge. It starts from the shared full-screen background, which already
 * takes touches, and re-anchors it to the bottom edge. The other pieces are children placed
 * relative to the strip, with the headline's width computed from what the icon and play block
 * leave free.
 */
#include "platform/ads/BannerStrip.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/HouseAdLook.h"

namespace platform::ads {
namespace {

constexpr float MARGIN = 24.0f;         // canvas units
constexpr float ICON_SIZE = 120.0f;     // canvas units
// The badge is 40 * 1.8 = 72 wide and starts 12 in, so it ends at 84 and leaves 26 units before
// the icon.
constexpr float ICON_LEFT = 110.0f;     // canvas units from the left edge, right of the badge
constexpr float EDGE_HEIGHT = 8.0f;     // canvas units: the accent line along the top
constexpr float PLAY_WIDTH = 220.0f;    // canvas units
constexpr float PLAY_HEIGHT = 96.0f;    // canvas units
constexpr int HEADLINE_FONT_SIZE = 50;  // canvas units
constexpr int ICON_FONT_SIZE = 46;
constexpr int PLAY_FONT_SIZE = 44;
constexpr float BADGE_HEIGHT = 40.0f;

}  // namespace

engine::GameObject* BuildBannerStrip(engine::GameObject& overlay) {
  engine::GameObject* root = house_ad::CreateFullScreen(overlay, "Banner", house_ad::BANNER);
  auto* rect = root->GetComponent<engine::RectTransform>();
  // The anchors span the parent's width, so the zero width in sizeDelta means exactly as wide as
  // the overlay; only the height is a fixed size.
  rect->anchorMin = {0.0f, 0.0f};
  rect->anchorMax = {1.0f, 0.0f};
  rect->pivot = {0.5f, 0.0f};
  rect->anchoredPosition = {};
  rect->sizeDelta = {0.0f, BannerView::HEIGHT};
  engine::Image* edge = house_ad::CreateBlock(*root, "Edge", {}, house_ad::ACCENT);
  auto* edgeRect = edge->GetComponent<engine::RectTransform>();
  edgeRect->anchorMin = {0.0f, 1.0f};
  edgeRect->anchorMax = {1.0f, 1.0f};
  edgeRect->pivot = {0.5f, 1.0f};
  edgeRect->anchoredPosition = {};
  edgeRect->sizeDelta = {0.0f, EDGE_HEIGHT};

  engine::Image* icon = house_ad::CreateBlock(
      *root, "Icon", {{0.0f, 0.5f}, {ICON_LEFT + ICON_SIZE * 0.5f, 0.0f}, {ICON_SIZE, ICON_SIZE}}, house_ad::ACCENT);
  house_ad::CreateCaption(*icon, "ad_banner_icon", ICON_FONT_SIZE);

  // The icon covers 110 to 230, so the text starts at 278, two margins further on.
  const float textLeft = ICON_LEFT + ICON_SIZE + MARGIN * 2.0f;
  // On the 1440-unit canvas this gives 1440 - 278 - 220 - 96 = 846, so the headline ends at 1124.
  // The play block starts at 1172, two margins later, and ends two margins before the right edge.
  const float textWidth = 1440.0f - textLeft - PLAY_WIDTH - MARGIN * 4.0f;
  engine::Text* headline =
      house_ad::CreateLabel(*root, "Headline", {{0.0f, 0.5f}, {textLeft + textWidth * 0.5f, 0.0f}, {textWidth, 120.0f}},
                            "ad_banner_headline", HEADLINE_FONT_SIZE, true);
  headline->alignment = engine::TextAnchor::MiddleLeft;

  engine::Image* play = house_ad::CreateBlock(
      *root, "Play", {{1.0f, 0.5f}, {-MARGIN * 2.0f - PLAY_WIDTH * 0.5f, 0.0f}, {PLAY_WIDTH, PLAY_HEIGHT}},
      house_ad::CALL_TO_ACTION);
  house_ad::CreateCaption(*play, "ad_banner_play", PLAY_FONT_SIZE);

  house_ad::CreateBadge(*root, BADGE_HEIGHT);
  return root;
}

}  // namespace platform::ads
