/*
 * Enters the stage objects' component types in the registry. InstallLevelObjects fetches the
 * global registry and hands it to four group functions in turn; the quest group is defined here,
 * the others in their own modules.
 */
#include "game/level_objects/LevelObjectsContent.h"

#include "engine/core/ComponentRegistry.h"
#include "game/level_objects/CaptureObjects.h"
#include "game/level_objects/EnemiesContent.h"
#include "game/level_objects/FailedWhenAttacked.h"
#include "game/level_objects/FailedWhenContact.h"
#include "game/level_objects/HazardsContent.h"
#include "game/level_objects/Quest.h"
#include "game/level_objects/QuestCounter.h"
#include "game/level_objects/Questables.h"
#include "game/level_objects/SuccessContact.h"
#include "game/level_objects/TrapContent.h"
#include "game/level_objects/WeaponDestroyable.h"

namespace game {

// Besides the quest parts, this group takes in the failure triggers and the sink that destroys
// what touches it.
void RegisterQuestComponents(engine::ComponentRegistry& registry) {
  Quest::Register(registry);
  SuccessContactObserver::Register(registry);
  SuccessContactSubject::Register(registry);
  ContactQuestable::Register(registry);
  WeaponQuestable::Register(registry);
  WeaponDestroyable::Register(registry);
  DestroyWhenQuestCompleted::Register(registry);
  SuccessWhenQuestCompleted::Register(registry);
  FailedWhenAttacked::Register(registry);
  FailedWhenContact::Register(registry);
  CaptureObjects::Register(registry);
}

// The registry is global and not taken from the engine, so the types land in the same place
// whichever engine is passed.
void InstallLevelObjects(engine::Engine& /*engine*/) {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  RegisterQuestComponents(registry);
  RegisterTrapComponents(registry);
  RegisterHazardComponents(registry);
  RegisterEnemyComponents(registry);
}

}  // namespace game
