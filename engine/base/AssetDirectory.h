#pragma once

#include <filesystem>

namespace engine {

// The folder of the game's assets (maps, templates, sprites, audio, configuration).
// NINJA_ASSET_DIR overrides it; otherwise the source tree's assets/ folder the build was
// configured from.
std::filesystem::path AssetDirectory();

}  // namespace engine
