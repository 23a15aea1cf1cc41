/*
 * Passes one registry on to the shop's two windows, and each registers itself.
 */
#include "game/screens/shop/ShopComponents.h"

#include "game/screens/shop/NoSilverWindow.h"
#include "game/screens/shop/ShopWindow.h"

namespace game {

void RegisterShopComponents(engine::ComponentRegistry& registry) {
  ShopWindow::Register(registry);
  NoSilverWindow::Register(registry);
}

}  // namespace game
