/*
 * Turns a physics contact with the finish marker into a stage-clear event. Trigger and collision
 * callbacks share one handler, which filters on the marker component and raises SuccessObserver's
 * process-wide callback list with the local player's nickname.
 */
#include "game/level_objects/SuccessContact.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/level_objects/SuccessObserver.h"
#include "platform/multiplayer/MultiplayerService.h"

namespace game {

void SuccessContactSubject::Register(engine::ComponentRegistry& registry) {
  registry.Register<SuccessContactSubject>("SuccessContactSubject");
}

void SuccessContactObserver::OnTriggerEnter2D(engine::Collider2D& other) { Touched(other); }

void SuccessContactObserver::OnCollisionEnter2D(const engine::Collision2D& collision) { Touched(*collision.collider); }

void SuccessContactObserver::Touched(const engine::Collider2D& other) {
  // Contacts with objects that lack the marker component are ignored. Each qualifying contact
  // raises the event, as no earlier one is remembered here.
  if (other.GetComponent<SuccessContactSubject>() == nullptr) return;
  SuccessObserver::GameClear(NameOrNobody(platform::multiplayer::MultiplayerService::Of(GetEngine()).NickName()));
}

void SuccessContactObserver::Register(engine::ComponentRegistry& registry) {
  registry.Register<SuccessContactObserver>("SuccessContactObserver");
}

}  // namespace game
