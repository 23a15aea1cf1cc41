#pragma once

#include <string_view>

namespace engine {
class ComponentRegistry;
class Transform;
}  // namespace engine

namespace game {

// Registers the moving hazards and the stone droppers (Pendulum, Flipper, DynamicBlade,
// MoveConstantSpeed, TraceTargetY, Fire, SpawnStone, StonePool, DroppedStone) for data.
void RegisterHazardComponents(engine::ComponentRegistry& registry);

// The object a hazard's path field names: `path` ("Stones/Pool") looked up below `from`, then
// below each of its ancestors in turn, nearest first; null when none has it.
engine::Transform* FindNear(const engine::Transform& from, std::string_view path);

}  // namespace game
