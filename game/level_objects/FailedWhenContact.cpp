/*
 * Reduces four physics callbacks to two handlers: solid contacts go to Hit, which deals with a
 * weapon and then passes on to Inside, while trigger contacts go straight to Inside. No state is
 * kept between steps, so listeners must cope with repeated reports of the same ninja.
 */
#include "game/level_objects/FailedWhenContact.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/character/Ninja.h"
#include "game/character/Weapon.h"
#include "game/level_objects/FailedObserver.h"

namespace game {

void FailedWhenContact::OnCollisionEnter2D(const engine::Collision2D& collision) { Hit(*collision.collider); }

void FailedWhenContact::OnCollisionStay2D(const engine::Collision2D& collision) { Hit(*collision.collider); }

void FailedWhenContact::OnTriggerEnter2D(engine::Collider2D& other) { Inside(other); }

void FailedWhenContact::OnTriggerStay2D(engine::Collider2D& other) { Inside(other); }

void FailedWhenContact::Hit(const engine::Collider2D& other) {
  if (Weapon* weapon = other.GetComponent<Weapon>()) weapon->DestroySelf();
  Inside(other);
}

void FailedWhenContact::Inside(const engine::Collider2D& other) {
  // The listeners run inside this call, before the physics callback returns.
  if (Ninja* ninja = other.GetComponent<Ninja>()) FailedObserver::GameFailed(ninja);
}

void FailedWhenContact::Register(engine::ComponentRegistry& registry) {
  registry.Register<FailedWhenContact>("FailedWhenContact");
}

}  // namespace game
