/*
 * Passes one registry to the Register function of each trap component and its helpers, so that
 * data can use them.
 */
#include "game/level_objects/TrapContent.h"

#include "game/level_objects/Arrow.h"
#include "game/level_objects/ArrowPool.h"
#include "game/level_objects/Bomb.h"
#include "game/level_objects/Bow.h"
#include "game/level_objects/Destroyable.h"
#include "game/level_objects/Gas.h"
#include "game/level_objects/KunaiShield.h"
#include "game/level_objects/Light.h"
#include "game/level_objects/Plant.h"
#include "game/level_objects/ReInstantiatable.h"

namespace game {

// A component type added to the traps needs its own line here. Its static Register does nothing
// until it is called, and data naming the type would then find no entry from this function.
void RegisterTrapComponents(engine::ComponentRegistry& registry) {
  Destroyable::Register(registry);
  ReInstantiatable::Register(registry);
  KunaiShield::Register(registry);
  Bomb::Register(registry);
  Plant::Register(registry);
  Gas::Register(registry);
  Light::Register(registry);
  Bow::Register(registry);
  BowBehind::Register(registry);
  Arrow::Register(registry);
  ArrowPool::Register(registry);
}

}  // namespace game
