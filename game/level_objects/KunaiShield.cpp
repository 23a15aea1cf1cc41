/*
 * Registers a component that adds no state or behaviour of its own.
 */
#include "game/level_objects/KunaiShield.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

void KunaiShield::Register(engine::ComponentRegistry& registry) { registry.Register<KunaiShield>("KunaiShield"); }

}  // namespace game
