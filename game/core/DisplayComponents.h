#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the game core's display components (LoadingCircle, CircleBar, EnergyBar,
// UnscaledTimeParticle) together with the engine's render and user-interface components, so
// scenes written as data can use them.
void RegisterDisplayComponents(engine::ComponentRegistry& registry);

}  // namespace game
