#pragma once

#include <string_view>

namespace engine {
class ComponentRegistry;
class Engine;
}  // namespace engine

namespace game {

// Template of the shared network copy of a rope.
inline constexpr std::string_view ROPE_TEMPLATE = "Rope";

// Registers Rope, RopeNetworkRelay and LogRope for data.
void RegisterRopeComponents(engine::ComponentRegistry& registry);
// Registers the components with the global registry (the "Rope" template is a data file).
void InstallRopes(engine::Engine& engine);

}  // namespace game
