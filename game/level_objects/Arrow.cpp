/*
 * Drives an arrow by setting its velocity on every physics step and ends its flight when it enters
 * something it may not pass. InitWithPool prepares the arrow and records the pool;
 * OnTriggerEnter2D later leads to Remove, which uses that record to hand the object back for
 * another flight.
 */
#include "game/level_objects/Arrow.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/character/Ninja.h"
#include "game/level_objects/ArrowPool.h"
#include "game/level_objects/Destroyable.h"
#include "game/level_objects/FailedObserver.h"
#include "game/level_objects/KunaiShield.h"

namespace game {

void Arrow::Awake() {
  Trap::Awake();
  if (!body) body = GetComponent<engine::Rigidbody2D>();
}

void Arrow::InitWithPool(ArrowPool* pool, engine::Vec3 position, float xScale) {
  Pool = pool;
  transform().SetPosition(position);
  transform().SetRotation(0.0f);
  engine::Vec2 scale = transform().LocalScale();
  // A reused arrow may still be mirrored from its last flight, so the sign is rebuilt from the
  // magnitude: -2 with `xScale` 1 becomes 2. An `xScale` of 0 counts as left.
  scale.x = xScale > 0.0f ? std::fabs(scale.x) : -std::fabs(scale.x);
  transform().SetLocalScale(scale);
  direction = xScale > 0.0f ? 1.0f : -1.0f;
  // `body` is filled in Awake, which may not have run yet, hence the direct lookup.
  if (engine::Rigidbody2D* rigidbody = body ? body.Get() : GetComponent<engine::Rigidbody2D>()) {
    rigidbody->SetPosition(position.XY());
    rigidbody->SetRotation(0.0f);
    rigidbody->SetVelocity({});
  }
}

void Arrow::FixedUpdate() {
  if (engine::Rigidbody2D* rigidbody = body.Get()) rigidbody->SetVelocity({direction * velocity, 0.0f});
}

void Arrow::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!gameObject().ActiveSelf()) return;  // already back in its pool this step
  if (Ninja* ninja = other.GetComponent<Ninja>()) FailedObserver::GameFailed(ninja);
  const ArrowPool* carried = other.GetComponent<ArrowPool>();
  // Without the null test, an arrow with no pool would match every object that has no ArrowPool
  // and fly through it.
  if ((carried != nullptr && carried == Pool.Get()) || other.GetComponent<KunaiShield>() != nullptr) return;
  Remove();
}

void Arrow::Remove() {
  if (ArrowPool* pool = Pool.Get()) {
    pool->ReturnToPool(gameObject());
  } else if (Destroyable* destroyable = GetComponent<Destroyable>()) {
    destroyable->Attacked(std::nullopt);
  } else {
    engine::Destroy(&gameObject());
  }
}

void Arrow::Register(engine::ComponentRegistry& registry) {
  registry.Register<Arrow>("Arrow", [](engine::FieldList<Arrow>& fields) {
    fields.Add("direction", &Arrow::direction).Add("velocity", &Arrow::velocity);
  });
}

}  // namespace game
