#pragma once

#include <functional>
#include <string>

#include "engine/base/Vector.h"
#include "engine/render/Color.h"
#include "engine/ui/UIBuilder.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game::screens {

// The look every menu window shares, so the main screen and its windows read as one game.
// Sizes are canvas units of the 1440 x 2960 reference resolution. The window templates
// (assets/UI/Windows/Chrome/) write the same colours and sizes; the colours here are for what
// code sets at run time, and the builders below for the windows still made in code (the
// leaderboards and the update notice).
struct WindowStyle {
  static const engine::Color DIM;         // the veil over the screen behind a window
  static const engine::Color PANEL;       // a window's panel
  static const engine::Color TILE;        // an item tile or a list row
  static const engine::Color BUTTON;      // an ordinary button
  static const engine::Color CONFIRM;     // a button that goes ahead (buy, start, yes)
  static const engine::Color CANCEL;      // a button that backs out (close, no, home)
  static const engine::Color GOLD_TEXT;   // titles and prices
  static const engine::Color MUTED_TEXT;  // labels and hints
  static constexpr int TITLE_SIZE = 96;
  static constexpr int BODY_SIZE = 60;
  static constexpr int SMALL_SIZE = 48;
};

// A window: an inactive object `name` stretched over `canvas` with the dim veil (which
// takes the pointer, so nothing behind it can be pressed) and a centred panel "Background"
// of `panelSize`. Returns the window object; its panel is PanelOf(window).
engine::GameObject* CreateWindow(engine::GameObject& canvas, std::string name, engine::Vec2 panelSize);
engine::GameObject& PanelOf(engine::GameObject& window);

// The title line at the top of a panel, showing the text of localization `key` (left empty,
// for the caller to fill, when `key` is empty).
engine::Text* CreateTitle(engine::GameObject& panel, std::string key);
// The round "X" in the panel's top right corner.
engine::Button* CreateCloseButton(engine::GameObject& panel, std::function<void()> click);
// A button labelled with the text of localization `labelKey` that runs `click`.
engine::Button* CreateActionButton(engine::GameObject& parent, std::string name, const engine::ui::Place& place,
                                   std::string labelKey, std::function<void()> click,
                                   engine::Color background = WindowStyle::BUTTON);

}  // namespace game::screens
