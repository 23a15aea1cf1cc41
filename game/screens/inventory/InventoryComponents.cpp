/*
 * Makes the inventory's two component types known to a registry by calling each type's own
 * Register.
 */
#include "game/screens/inventory/InventoryComponents.h"

#include "game/screens/inventory/InventoryWindow.h"
#include "game/screens/inventory/SkinIndicator.h"

namespace game {

void RegisterInventoryComponents(engine::ComponentRegistry& registry) {
  InventoryWindow::Register(registry);
  SkinIndicator::Register(registry);
}

}  // namespace game
