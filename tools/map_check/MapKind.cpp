/*
 * Classifies template paths by kind and lists the maps on disk in that same path form. FindMaps
 * drops the asset folder and the extension and uses forward slashes, so its results can go
 * straight to KindOf, whose prefixes are case-sensitive. A listed path can still have no kind,
 * such as a file in another folder under Multi, so callers must handle nullopt.
 */
#include "tools/map_check/MapKind.h"

#include <algorithm>

#include "game/core/ResourcePaths.h"

namespace tools {

std::string_view KindName(MapKind kind) {
  switch (kind) {
    case MapKind::Story:
      return "story";
    case MapKind::Tutorial:
      return "tutorial";
    case MapKind::Room:
      return "room";
    case MapKind::Racing:
      return "racing";
    case MapKind::Survival:
      return "survival";
  }
  return "?";
}

std::optional<MapKind> KindOf(std::string_view path) {
  if (path == game::ResourcePaths::ROOM_MAP) return MapKind::Room;
  if (path.starts_with("Multi/Racing/")) return MapKind::Racing;
  if (path.starts_with("Multi/Survival/")) return MapKind::Survival;
  if (path.starts_with("Story/")) return MapKind::Story;
  if (path.starts_with("Tutorial/")) return MapKind::Tutorial;
  return std::nullopt;
}

std::vector<std::string> FindMaps(const std::filesystem::path& assetDirectory) {
  std::vector<std::string> maps;
  for (const char* folder : {"Story", "Tutorial", "Multi"}) {
    std::error_code code;
    const std::filesystem::path root = assetDirectory / folder;
    // A missing folder is skipped, so an asset folder may hold just some of the three.
    if (!std::filesystem::is_directory(root, code)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, code)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".tmj") continue;
      std::filesystem::path relative = entry.path().lexically_relative(assetDirectory);
      relative.replace_extension();
      maps.push_back(relative.generic_string());
    }
  }
  // Directory iteration has no set order; sorting keeps the output the same between runs.
  std::sort(maps.begin(), maps.end());
  return maps;
}

}  // namespace tools
