/*
 * Shared building pieces for the house ads: blocks, localized labels and captions, touch-taking
 * backgrounds, the badge, a whole ad screen and its close button. The larger builders are composed
 * of the smaller ones, so colours, text setup and touch behaviour are decided in one place.
 * Decorative pieces ignore touches, which leaves them to the background behind or to a real
 * button.
 */
#include "platform/ads/HouseAdLook.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace platform::ads::house_ad {

engine::Image* CreateBlock(engine::GameObject& parent, const std::string& name, const engine::ui::Place& place,
                           engine::Color color) {
  engine::Image* block = engine::ui::CreateImage(parent, name, place, color);
  // Otherwise a block would take the touches meant for what lies behind it.
  block->raycastTarget = false;
  return block;
}

engine::Text* CreateLabel(engine::GameObject& parent, const std::string& name, const engine::ui::Place& place,
                          const std::string& key, int fontSize, bool bold, std::vector<std::string> arguments) {
  // Created empty because the text comes from the key set on the localized component below.
  engine::Text* label = engine::ui::CreateText(parent, name, place, "", fontSize);
  label->bold = bold;
  label->raycastTarget = false;
  label->gameObject().AddComponent<engine::LocalizedText>()->SetKey(key, std::move(arguments));
  return label;
}

engine::Text* CreateCaption(engine::Image& block, const std::string& key, int fontSize, engine::Color color,
                            std::vector<std::string> arguments) {
  engine::Text* caption = CreateLabel(block.gameObject(), "Label", {}, key, fontSize, true, std::move(arguments));
  // The empty place given above is only a start; stretching makes the caption fill its block
  // whatever the block's size.
  caption->GetComponent<engine::RectTransform>()->Stretch();
  caption->color = color;
  return caption;
}

engine::GameObject* CreateFullScreen(engine::GameObject& overlay, const std::string& name, engine::Color color) {
  engine::Image* background = engine::ui::CreateImage(overlay, name, {}, color);
  background->GetComponent<engine::RectTransform>()->Stretch();
  // Set explicitly, unlike for the blocks, so that touches on the ad stop here.
  background->raycastTarget = true;
  return &background->gameObject();
}

// The badge sits 12 units in from the top left corner and scales with its height. A size of 64
// gives a width of 115.2, a centre at (69.6, -44) and a font size of 38, the fraction being cut
// off.
void CreateBadge(engine::GameObject& parent, float size) {
  const float width = size * 1.8f;
  engine::Image* badge =
      CreateBlock(parent, "Badge", {{0.0f, 1.0f}, {width * 0.5f + 12.0f, -size * 0.5f - 12.0f}, {width, size}}, BADGE);
  CreateCaption(*badge, "ad_badge", static_cast<int>(size * 0.6f), BADGE_TEXT);
}

// Offsets are measured from the screen's centre. The title covers 740 to 960 above it and the
// subtitle 600 to 720, leaving 20 units between them, so enlarging either means moving the other.
engine::GameObject* CreateAdScreen(engine::GameObject& overlay, const std::string& name, const std::string& titleKey,
                                   const std::string& subtitleKey) {
  constexpr int TITLE_FONT_SIZE = 140;  // canvas units
  constexpr int SUBTITLE_FONT_SIZE = 62;
  constexpr int ACTION_FONT_SIZE = 80;
  constexpr float BADGE_HEIGHT = 64.0f;  // canvas units
  engine::GameObject* screen = CreateFullScreen(overlay, name, BACKGROUND);
  screen->AddComponent<engine::ModalLayer>();
  CreateBadge(*screen, BADGE_HEIGHT);
  CreateLabel(*screen, "Title", {{0.5f, 0.5f}, {0.0f, 850.0f}, {1300.0f, 220.0f}}, titleKey, TITLE_FONT_SIZE, true);
  CreateLabel(*screen, "Subtitle", {{0.5f, 0.5f}, {0.0f, 660.0f}, {1300.0f, 120.0f}}, subtitleKey, SUBTITLE_FONT_SIZE);
  // This is a block, not a button: it has no press handler and lets touches through to the
  // background.
  engine::Image* action =
      CreateBlock(*screen, "Action", {{0.5f, 0.5f}, {0.0f, -850.0f}, {800.0f, 180.0f}}, CALL_TO_ACTION);
  CreateCaption(*action, "ad_play_free", ACTION_FONT_SIZE);
  return screen;
}

// No press handler is attached here; the caller gets the button and connects its own.
engine::Button* CreateCloseButton(engine::GameObject& screen) {
  // The offset of half the size plus 40 keeps the button's edges 40 units from the top and right
  // of the screen.
  engine::Button* close = engine::ui::CreateButton(
      screen, "Close",
      {{1.0f, 1.0f}, {-CLOSE_SIZE * 0.5f - 40.0f, -CLOSE_SIZE * 0.5f - 40.0f}, {CLOSE_SIZE, CLOSE_SIZE}}, "close_mark",
      CLOSE);
  if (auto* label = close->GetComponentInChildren<engine::Text>()) {
    label->fontSize = CLOSE_FONT_SIZE;
    label->bold = true;
    label->gameObject().AddComponent<engine::LocalizedText>()->SetKey("close_mark");
  }
  return close;
}

}  // namespace platform::ads::house_ad
