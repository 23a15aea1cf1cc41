/*
 * Settles a collision between a ninja and this enemy by which of the enemy's colliders was
 * touched: the head hits the enemy, the rest fails the ninja. Collisions with anything but a ninja
 * have no effect.
 */
#include "game/level_objects/Thief.h"

#include <optional>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/character/Ninja.h"
#include "game/level_objects/FailedObserver.h"
#include "game/level_objects/Hittable.h"

namespace game {

void Thief::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (collision.gameObject == nullptr || collision.otherCollider == nullptr) return;
  Ninja* ninja = collision.gameObject->GetComponent<Ninja>();
  if (ninja == nullptr) return;
  // The match is case-sensitive and may lie anywhere in the name: "LeftHead" counts as the head,
  // "head" does not.
  if (collision.otherCollider->gameObject().Name().find(HEAD) == std::string::npos) {
    FailedObserver::GameFailed(ninja);
    return;
  }
  if (Hittable* target = GetComponent<Hittable>()) {
    target->Attacked(std::nullopt);
  } else {
    engine::Log::Error("Thief on '" + gameObject().Name() + "': stomped, but nothing takes the hit");
  }
}

void Thief::Register(engine::ComponentRegistry& registry) { registry.Register<Thief>("Thief"); }

}  // namespace game
