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
// the bootstrap template and the first scene ("MainScene", which holds the bootstrap; the
// main screen joins it later).
void InstallCore(engine::Engine& engine);

}  // namespace game
