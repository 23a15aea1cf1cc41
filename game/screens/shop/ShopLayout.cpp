/*
 * Colours the shop's tab buttons by selection and writes a good's price into its "Currency" and
 * "Price" children. Icon path and digit grouping come from the same helpers as on the item tiles,
 * so both show prices alike.
 */
#include "game/screens/shop/ShopLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/common/WindowStyle.h"
#include "game/screens/common/WindowTemplate.h"
#include "game/screens/shop/ItemTile.h"
#include "game/screens/shop/PriceText.h"

namespace game {

using screens::WindowStyle;

void ShopLayout::TintTab(engine::GameObject& tabButton, bool selected) {
  if (auto* image = tabButton.GetComponent<engine::Image>()) {
    screens::SetColor(*image, selected ? WindowStyle::BUTTON : WindowStyle::TILE);
  }
}

void ShopLayout::ShowGoodPrice(engine::GameObject& good, bool isGold, std::uint32_t price) {
  if (auto* icon = good.transform().Find("Currency")) {
    auto* image = icon->gameObject().GetComponent<engine::Image>();
    // White leaves the icon in its own colours, whatever tint the image had before.
    screens::SetColor(*image, engine::Color::White());
    image->spritePath = ItemTile::CurrencyIcon(isGold);
  }
  if (auto* text = good.transform().Find("Price"))
    text->gameObject().GetComponent<engine::Text>()->text = PriceText::Grouped(price);
}

}  // namespace game
