#pragma once

#include <string>
#include <vector>

#include "engine/render/Color.h"
#include "engine/ui/UIBuilder.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

// The look of the provider's house ads (the local service has no ads of others to show):
// colours, sizes in canvas units of the 1440 x 2960 overlay, and the parts every ad screen has.
namespace platform::ads::house_ad {

inline constexpr engine::Color BACKGROUND = engine::Color::FromBytes(18, 22, 40);
inline constexpr engine::Color BANNER = engine::Color::FromBytes(34, 46, 86);
inline constexpr engine::Color PANEL = engine::Color::FromBytes(40, 66, 116);
inline constexpr engine::Color ACCENT = engine::Color::FromBytes(240, 122, 40);
inline constexpr engine::Color CALL_TO_ACTION = engine::Color::FromBytes(52, 168, 88);
inline constexpr engine::Color BADGE = engine::Color::FromBytes(250, 204, 64);
inline constexpr engine::Color BADGE_TEXT = engine::Color::FromBytes(30, 30, 30);
inline constexpr engine::Color CLOSE = engine::Color::FromBytes(60, 60, 66, 230);

inline constexpr float CLOSE_SIZE = 140.0f;  // canvas units, square
inline constexpr int CLOSE_FONT_SIZE = 72;

// Pictures and words of an ad; only the ad's background and its buttons take touches. A label
// shows the text of localization `key` (through an engine::LocalizedText, with `arguments`).
engine::Image* CreateBlock(engine::GameObject& parent, const std::string& name, const engine::ui::Place& place,
                           engine::Color color);
engine::Text* CreateLabel(engine::GameObject& parent, const std::string& name, const engine::ui::Place& place,
                          const std::string& key, int fontSize, bool bold = false,
                          std::vector<std::string> arguments = {});
// A bold label filling `block`.
engine::Text* CreateCaption(engine::Image& block, const std::string& key, int fontSize,
                            engine::Color color = engine::Color::White(), std::vector<std::string> arguments = {});

// An element filling the overlay that takes every touch (nothing under an ad is pressed).
engine::GameObject* CreateFullScreen(engine::GameObject& overlay, const std::string& name, engine::Color color);
// The small "ad_badge" tag an ad carries in its top-left corner, `size` canvas units high.
void CreateBadge(engine::GameObject& parent, float size);
// A full-screen ad's screen, which takes the input while it shows (engine::ModalLayer: no key
// or touch reaches the game behind it, nor does the press that closes it): its background, the "ad_badge" tag, the
// texts of `titleKey` and `subtitleKey` at the top and the green "ad_play_free" block near the bottom; the middle is
// the ad's own.
engine::GameObject* CreateAdScreen(engine::GameObject& overlay, const std::string& name, const std::string& titleKey,
                                   const std::string& subtitleKey);
// The "X" in the top-right corner of a full-screen ad.
engine::Button* CreateCloseButton(engine::GameObject& screen);

}  // namespace platform::ads::house_ad
