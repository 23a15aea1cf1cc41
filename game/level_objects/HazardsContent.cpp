/*
 * Enters the hazard types in the component registry and offers a search for objects named by a
 * path.
 */
#include "game/level_objects/HazardsContent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "game/level_objects/DroppedStone.h"
#include "game/level_objects/DynamicBlade.h"
#include "game/level_objects/Fire.h"
#include "game/level_objects/Flipper.h"
#include "game/level_objects/MoveConstantSpeed.h"
#include "game/level_objects/Pendulum.h"
#include "game/level_objects/SpawnStone.h"
#include "game/level_objects/StonePool.h"
#include "game/level_objects/TraceTargetY.h"

namespace game {

void RegisterHazardComponents(engine::ComponentRegistry& registry) {
  Pendulum::Register(registry);
  Flipper::Register(registry);
  DynamicBlade::Register(registry);
  MoveConstantSpeed::Register(registry);
  TraceTargetY::Register(registry);
  Fire::Register(registry);
  StonePool::Register(registry);
  SpawnStone::Register(registry);
  DroppedStone::Register(registry);
}

// For a blade under Trap under Level, the path is tried below the blade, then Trap, then Level.
// The first match wins, so a nearer object hides a farther one with the same path. Objects outside
// the topmost ancestor are not reached.
engine::Transform* FindNear(const engine::Transform& from, std::string_view path) {
  for (const engine::Transform* level = &from; level != nullptr; level = level->Parent()) {
    if (engine::Transform* found = level->Find(path)) return found;
  }
  return nullptr;
}

}  // namespace game
