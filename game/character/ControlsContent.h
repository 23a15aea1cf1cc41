#pragma once

#include <string_view>

namespace engine {
class ComponentRegistry;
class Engine;
}  // namespace engine

namespace game {

// Template of a screen canvas with the controls and the hidden key layout editor.
inline constexpr std::string_view CONTROLS_TEMPLATE = "UI/Controls";

// Registers the control components for data, and the controls template.
void RegisterControlComponents(engine::ComponentRegistry& registry);
void InstallControls(engine::Engine& engine);

}  // namespace game
