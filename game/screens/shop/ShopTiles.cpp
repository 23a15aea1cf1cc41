/*
 * Builds the skin tile and the weapon or trap tile in code and registers each builder under its
 * template path. Install must run before the shop instantiates a tile by path. Both builders start
 * from ItemTile and end with the price button; the skin tile adds an animated picture and an
 * animation selector in between.
 */
#include "game/screens/shop/ShopTiles.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/ui/Image.h"
#include "game/screens/common/WindowStyle.h"
#include "game/screens/shop/ItemTile.h"
#include "game/screens/shop/SkinPreview.h"

namespace game {

namespace {
constexpr float WIDGET_WIDTH = 340.0f;    // canvas units: selector and buy button
constexpr float SELECTOR_HEIGHT = 80.0f;  // canvas units
constexpr float SELECTOR_TOP = 354.0f;    // canvas units from the tile's top to the selector's centre

engine::GameObject* BuildCharacterTile(engine::Engine& engine) {
  engine::GameObject* tile =
      ItemTile::Create(engine, "CharacterTile", ShopTiles::CHARACTER_TILE_SIZE, screens::WindowStyle::TILE);
  ItemTile::AddPictureButton(*tile);
  // Find's result is used without a null check, so the picture button has to be added before this
  // line.
  SkinPreview::Animate(*tile->transform().Find("Image")->gameObject().GetComponent<engine::Image>());
  // The selector hangs from the middle of the tile's top edge, at y = -354 - 80 / 2 = -394.
  SkinPreview::CreateSelector(
      *tile, {{0.5f, 1.0f}, {0.0f, -SELECTOR_TOP - SELECTOR_HEIGHT / 2.0f}, {WIDGET_WIDTH, SELECTOR_HEIGHT}});
  ItemTile::CreatePriceButton(*tile, WIDGET_WIDTH);
  return tile;
}

engine::GameObject* BuildBasicTile(engine::Engine& engine) {
  engine::GameObject* tile =
      ItemTile::Create(engine, "BasicTile", ShopTiles::BASIC_TILE_SIZE, screens::WindowStyle::TILE);
  ItemTile::AddPictureButton(*tile);
  ItemTile::CreatePriceButton(*tile, WIDGET_WIDTH);
  return tile;
}
}  // namespace

void ShopTiles::Install(engine::Engine& engine) {
  engine.Templates().Register(std::string(CHARACTER_TILE), BuildCharacterTile);
  engine.Templates().Register(std::string(BASIC_TILE), BuildBasicTile);
}

}  // namespace game
