#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the inventory's components (InventoryWindow, SkinIndicator) by name.
void RegisterInventoryComponents(engine::ComponentRegistry& registry);

}  // namespace game
