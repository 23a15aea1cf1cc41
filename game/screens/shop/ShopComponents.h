#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the shop's components (ShopWindow, NoSilverWindow) by name.
void RegisterShopComponents(engine::ComponentRegistry& registry);

}  // namespace game
