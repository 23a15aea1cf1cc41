/*
 * Overwrites the body's whole velocity at each physics step, so speed gained from gravity or a
 * push lasts only until the next step. A body assigned before Awake is kept.
 */
#include "game/level_objects/Elder.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

void Elder::Awake() {
  if (!body) body = GetComponent<engine::Rigidbody2D>();
  if (!body) engine::Log::Error("Elder on '" + gameObject().Name() + "': the object has no Rigidbody2D");
}

void Elder::FixedUpdate() {
  if (engine::Rigidbody2D* rigidbody = body.Get()) rigidbody->SetVelocity(WALK_VELOCITY);
}

void Elder::Register(engine::ComponentRegistry& registry) { registry.Register<Elder>("Elder"); }

}  // namespace game
