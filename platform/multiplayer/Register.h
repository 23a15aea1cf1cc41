#pragma once

namespace engine {
class ComponentRegistry;
}

namespace platform::multiplayer {

// Registers the library's components (NetworkView, NetworkAnimator) with the field registry.
void Register(engine::ComponentRegistry& registry);

}  // namespace platform::multiplayer
