#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace game {

// Resource path of the bootstrap object's template.
inline constexpr std::string_view BOOTSTRAP_TEMPLATE = "Managers";

// Registers what the game core brings to an engine: its component types, the layer table,
// the loaders of clips, sprites, animation controllers and data templates (maps included),
// the bootstrap template and a "MainScene" that holds only the bootstrap (the program's
// InstallScreens replaces it with the real main screen; libraries below the screens test with it).
void InstallCore(engine::Engine& engine);

}  // namespace game
