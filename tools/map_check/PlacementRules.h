#pragma once

#include <vector>

#include "tools/map_check/MapChecker.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace tools {

// A ninja placed at a spawn point falls at most this far (world units) before it stands:
// its feet are 0.55 below its origin.
inline constexpr float MAX_GROUND_DISTANCE = 1.0f;

// The places where a ninja starts in a map of this kind (spawn points, a story stage's ninja).
std::vector<const engine::Transform*> StartsOf(const engine::GameObject& map, MapKind kind);

// Each start stands on ground: a solid collider on a layer a ninja stands on lies below it
// within MAX_GROUND_DISTANCE.
void CheckStartsOnGround(const engine::GameObject& map, MapKind kind, std::vector<Problem>& problems);

// The confining polygon (the first polygon collider of the map, which the camera takes)
// holds the play area: every collider, every start and every sudden attack's area.
void CheckConfinement(const engine::GameObject& map, MapKind kind, std::vector<Problem>& problems);

}  // namespace tools
