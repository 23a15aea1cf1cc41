#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the traps (Trap kinds Bomb, Plant, Gas, Light, Bow, Arrow; BowBehind, ArrowPool,
// KunaiShield, Destroyable, ReInstantiatable) for data.
void RegisterTrapComponents(engine::ComponentRegistry& registry);

}  // namespace game
