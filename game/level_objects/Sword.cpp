/*
 * Flies a projectile at a constant horizontal speed and ends it at the first contact that counts.
 * Update drives the body, while the trigger callback filters contacts, reports a failure if a
 * ninja was met, and then hits the sword's own Hittable.
 */
#include "game/level_objects/Sword.h"

#include <optional>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/character/Ninja.h"
#include "game/character/Weapon.h"
#include "game/core/GameLayers.h"
#include "game/level_objects/FailedObserver.h"
#include "game/level_objects/Hittable.h"

namespace game {

void Sword::Awake() {
  if (!body) body = GetComponent<engine::Rigidbody2D>();
  if (!body) engine::Log::Error("Sword on '" + gameObject().Name() + "': the object has no Rigidbody2D");
}

void Sword::Update() {
  // Set again each frame with y at 0, so a vertical speed picked up in between does not build up.
  if (engine::Rigidbody2D* rigidbody = body.Get()) rigidbody->SetVelocity({Velocity, 0.0f});
}

void Sword::OnTriggerEnter2D(engine::Collider2D& other) {
  // Further contacts can arrive while removal is pending; they must not fail the stage or hit the
  // sword again.
  if (gameObject().IsDestroying() || !gameObject().ActiveInHierarchy()) return;
  if (other.gameObject().Layer() == engine::Layers::NameToLayer(GameLayers::ENEMY)) return;
  // An object carrying both Weapon and Ninja counts as a weapon.
  if (other.GetComponent<Weapon>() == nullptr && other.GetComponent<Ninja>() != nullptr) {
    FailedObserver::GameFailed(nullptr);
  }
  if (Hittable* target = GetComponent<Hittable>()) {
    target->Attacked(std::nullopt);
  } else {
    engine::Log::Error("Sword on '" + gameObject().Name() + "': nothing takes its hit; it is removed");
    engine::Destroy(&gameObject());
  }
}

void Sword::Register(engine::ComponentRegistry& registry) {
  registry.Register<Sword>("Sword", [](engine::FieldList<Sword>& fields) { fields.Add("Velocity", &Sword::Velocity); });
}

}  // namespace game
