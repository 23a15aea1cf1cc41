#pragma once

#include <string_view>

namespace engine {
class ComponentRegistry;
class Engine;
}  // namespace engine

namespace game {

// The program's first scene: the bootstrap and a loading circle, then "MainScene".
inline constexpr std::string_view BOOT_SCENE = "BootScene";

// Registers the main screen's components (MainScene, TopBar, FloatButtons, MainBackground,
// UpdateWindow, SettingWindow, and the boot scene's BootLoader) by name.
void RegisterMainComponents(engine::ComponentRegistry& registry);

// Installs the menu screens: the components of the main screen and of every window, the
// update notice's template, the boot scene and "MainScene" built in code (in place of the
// core's bootstrap-only scene of that name).
void InstallScreens(engine::Engine& engine);

}  // namespace game
