/*
 * Gathers the enemies' registrations in one call, which InstallLevelObjects makes; each type
 * passes its own details to the registry. A type left out here stays unknown unless something else
 * registers it.
 */
#include "game/level_objects/EnemiesContent.h"

#include "game/level_objects/AttackEnemy.h"
#include "game/level_objects/Boss.h"
#include "game/level_objects/DissolveEffect.h"
#include "game/level_objects/Elder.h"
#include "game/level_objects/Sword.h"
#include "game/level_objects/Thief.h"
#include "game/level_objects/Wandering.h"

namespace game {

void RegisterEnemyComponents(engine::ComponentRegistry& registry) {
  Wandering::Register(registry);
  AttackEnemy::Register(registry);
  Sword::Register(registry);
  Elder::Register(registry);
  Thief::Register(registry);
  Boss::Register(registry);
  DissolveEffect::Register(registry);
}

}  // namespace game
