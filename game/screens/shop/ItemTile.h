#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Vector.h"
#include "engine/render/Color.h"

namespace engine {
class Button;
class Engine;
class GameObject;
class Image;
}  // namespace engine

namespace game {

// The item tile shared by the shop and the inventory: a template root of `size` (canvas
// units, laid out by its container's grid) with the tile background, the item picture
// "Image" near the top and the item name "Text" under it.
struct ItemTile {
  static constexpr float PICTURE_SIZE = 240.0f;  // canvas units, square
  static constexpr float NAME_HEIGHT = 70.0f;    // canvas units
  static constexpr int NAME_FONT_SIZE = 48;

  // A parentless tile root (Instantiate puts it under its container).
  static engine::GameObject* Create(engine::Engine& engine, std::string name, engine::Vec2 size,
                                    engine::Color background);
  // Shows the item's picture ("Sprites/" + id) and its localized name.
  static void Show(engine::GameObject& tile, std::string_view itemId);
  // Lets the tile's picture take clicks (the shop opens the item's description with it);
  // otherwise a click on the picture is the tile's.
  static engine::Button& AddPictureButton(engine::GameObject& tile);
  // The tile's background.
  static engine::Image& Background(engine::GameObject& tile);
  // The buy button "Button" at the tile's bottom: the currency icon "Image" and the price "Text".
  static void CreatePriceButton(engine::GameObject& tile, float width);
  static void ShowPrice(engine::GameObject& tile, bool isGold, std::uint32_t price);
  // "Sprites/GD" for gold, "Sprites/SV" for silver.
  static std::string CurrencyIcon(bool isGold);
};

}  // namespace game
