/*
 * Passes one registry to both boss stage managers, so map data can name either of them.
 */
#include "game/single_player/BossStageContent.h"

#include "engine/core/ComponentRegistry.h"
#include "game/single_player/Map25Manager.h"
#include "game/single_player/Map26Manager.h"

namespace game {

void RegisterBossStageComponents(engine::ComponentRegistry& registry) {
  Map25Manager::Register(registry);
  Map26Manager::Register(registry);
}

}  // namespace game
