#pragma once

#include <vector>

#include "tools/map_check/MapChecker.h"

namespace engine {
class GameObject;
}

namespace tools {

// The children the map's scene looks for, by kind: a story stage's ninja and goal (or its
// boss fight's or levels' parts) and camera outline; the tutorial's sections and starts; the
// waiting room's "SpawnPoint"; a match's "StartLine", "SpawnPoints", "TrapInstallable" edges,
// its goal (racing) or sudden attacks (survival).
void CheckKind(const engine::GameObject& map, MapKind kind, std::vector<Problem>& problems);

}  // namespace tools
