/*
 * Turns a weapon's entry into a failure raised through FailedObserver.
 */
#include "game/level_objects/FailedWhenAttacked.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/character/Weapon.h"
#include "game/level_objects/FailedObserver.h"
#include "platform/multiplayer/MultiplayerService.h"

namespace game {

using platform::multiplayer::MultiplayerService;

void FailedWhenAttacked::OnTriggerEnter2D(engine::Collider2D& other) {
  // The weapon test comes first, so the multiplayer service is asked only when a weapon has
  // entered.
  if (other.GetComponent<Weapon>() == nullptr || MultiplayerService::Of(GetEngine()).InRoom()) return;
  // Listeners get null here, so they must check the pointer before using it.
  FailedObserver::GameFailed(nullptr);
}

void FailedWhenAttacked::Register(engine::ComponentRegistry& registry) {
  registry.Register<FailedWhenAttacked>("FailedWhenAttacked");
}

}  // namespace game
