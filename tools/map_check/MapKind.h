#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// What plays a map, read from its template path: the scene that loads it decides which
// children it must have.
enum class MapKind { Story, Tutorial, Room, Racing, Survival };

std::string_view KindName(MapKind kind);

// "Story/Map1-2" -> Story, "Tutorial/Tutorial" -> Tutorial, "Multi/Room" -> Room,
// "Multi/Racing/..." -> Racing, "Multi/Survival/..." -> Survival; nullopt for anything else.
std::optional<MapKind> KindOf(std::string_view templatePath);

// The template paths ("Multi/Racing/RacingMap1") of every Tiled map (.tmj) under the asset
// folder's Story, Tutorial and Multi folders, sorted.
std::vector<std::string> FindMaps(const std::filesystem::path& assetDirectory);

}  // namespace tools
