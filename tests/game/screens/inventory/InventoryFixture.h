#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/screens/common/WindowTemplate.h"
#include "game/screens/inventory/InventoryComponents.h"
#include "game/screens/inventory/InventoryWindow.h"

namespace game::testing {

// The inventory window as the main screen makes it, inactive, over `canvas`.
inline InventoryWindow* MakeInventoryWindow(engine::GameObject& canvas) {
  RegisterInventoryComponents(engine::ComponentRegistry::Global());
  return screens::InstantiateWindow<InventoryWindow>(canvas, InventoryWindow::TEMPLATE);
}

}  // namespace game::testing
