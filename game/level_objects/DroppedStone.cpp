/*
 * Takes a stone through repeated drops: InitWithPool readies it, a contact ends the drop, and
 * DestroySelf hands the stone back. `removed_` links the three, so several contacts in one drop
 * remove the stone once.
 */
#include "game/level_objects/DroppedStone.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/character/Ninja.h"
#include "game/character/Weapon.h"
#include "game/core/GameLayers.h"
#include "game/level_objects/FailedObserver.h"
#include "game/level_objects/Hittable.h"
#include "game/level_objects/StonePool.h"

namespace game {

void DroppedStone::InitWithPool(StonePool& pool, engine::Vec3 position) {
  Pool = &pool;
  removed_ = false;
  // Set before activation, so that a body made on activation starts at the drop position.
  transform().SetPosition(position);
  transform().SetRotation(0.0f);
  gameObject().SetActive(true);
  // The body is made again on activation; a body that was kept is set in place and stilled.
  if (engine::Rigidbody2D* body = GetComponent<engine::Rigidbody2D>()) {
    body->SetPosition(position.XY());
    body->SetRotation(0.0f);
    body->SetVelocity({});
    body->SetAngularVelocity(0.0f);
  }
}

void DroppedStone::DestroySelf() {
  if (removed_) return;
  // Set before the hand-over, so a call that arrives during it returns at the top.
  removed_ = true;
  if (StonePool* pool = Pool.Get()) {
    pool->ReturnToPool(gameObject());
    return;
  }
  Hittable* target = GetComponent<Hittable>();
  if (target == nullptr) {
    engine::Log::Error("DroppedStone on '" + gameObject().Name() + "': no pool and nothing that takes hits");
    return;
  }
  // This removes the stone only if the hit uses up the target's energy: a Destroyable with Energy
  // 2 would drop to 1 and stay.
  target->Attacked(std::nullopt);
}

void DroppedStone::OnTriggerEnter2D(engine::Collider2D& other) {
  if (removed_ || !gameObject().ActiveInHierarchy()) return;
  if (other.GetComponent<Weapon>() != nullptr) {
    DestroySelf();
    return;
  }
  // Reported before the layer test, so a ninja on the enemy layer fails too, though the stone then
  // falls on.
  if (Ninja* ninja = other.GetComponent<Ninja>()) FailedObserver::GameFailed(ninja);
  if (other.gameObject().Layer() == engine::Layers::NameToLayer(GameLayers::ENEMY)) return;
  DestroySelf();
}

void DroppedStone::Register(engine::ComponentRegistry& registry) { registry.Register<DroppedStone>("DroppedStone"); }

}  // namespace game
