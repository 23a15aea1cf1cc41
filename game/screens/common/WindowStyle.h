#pragma once

#include "engine/render/Color.h"

namespace game::screens {

// The look every menu window shares, so the main screen and its windows read as one game.
// Sizes are canvas units of the 1440 x 2960 reference resolution. The window templates
// (assets/UI/Windows/Chrome/) write the same colours and sizes; these are for what code sets at
// run time.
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

}  // namespace game::screens
