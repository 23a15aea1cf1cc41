#pragma once

#include <string_view>

#include "engine/base/Vector.h"

namespace engine {
class Engine;
}

namespace game {

// The shop's two tile templates, built in code and registered in the engine's template
// registry under their paths.
struct ShopTiles {
  // A skin: the animated preview "Image" (a button), the name "Text", the animation
  // selector "Dropdown" and the buy "Button" with the currency icon "Image" and price "Text".
  static constexpr std::string_view CHARACTER_TILE = "UI/Shop/CharacterTile";
  // A weapon or trap: the picture "Image" (a button), the name "Text" and the buy "Button".
  static constexpr std::string_view BASIC_TILE = "UI/Shop/BasicTile";

  static constexpr engine::Vec2 CHARACTER_TILE_SIZE{380.0f, 600.0f};  // canvas units
  static constexpr engine::Vec2 BASIC_TILE_SIZE{380.0f, 480.0f};      // canvas units

  // Registers (or registers again) both templates.
  static void Install(engine::Engine& engine);
};

}  // namespace game
