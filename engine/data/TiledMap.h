#pragma once

#include <string_view>

#include "engine/data/ObjectData.h"

namespace engine {

// Names a map's root keeps as direct children, so game code finds them with
// root.transform().Find(name) wherever the designer put them in the map.
inline constexpr std::string_view MAP_WELL_KNOWN_NAMES[] = {"StartLine", "SpawnPoints", "SpawnPoint", "TrapInstallable",
                                                            "CameraBounds"};

// Parses a map saved by Tiled (JSON, orthogonal, finite; Tiled 1.8) into one object tree:
// a root named options.mapName carrying the root component, a child per layer and, below
// each object layer, a child per object (a collider shape, an empty point, or an instance of
// the template its class names). World units: pixelsPerUnit pixels (map property, default the
// tile width) make one unit; y grows upward from the bottom-left corner of the map, which is
// the root's origin. The rules are in docs/content-formats.md.
DataResult ParseTiledMap(std::string_view text, const ParseOptions& options);

}  // namespace engine
