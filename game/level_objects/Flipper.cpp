/*
 * Gives the body its spin once, in Start, and does not touch it afterwards. Awake looks the body
 * up first; without one Start does nothing.
 */
#include "game/level_objects/Flipper.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

void Flipper::Awake() {
  if (!body) body = GetComponent<engine::Rigidbody2D>();
  if (!body) engine::Log::Error("Flipper on '" + gameObject().Name() + "': the object has no Rigidbody2D");
}

void Flipper::Start() {
  if (engine::Rigidbody2D* rigidbody = body.Get()) rigidbody->SetAngularVelocity(speed);
}

void Flipper::Register(engine::ComponentRegistry& registry) {
  // Start is the one place that reads `speed`, so changing it later does not alter the spin.
  registry.Register<Flipper>("Flipper",
                             [](engine::FieldList<Flipper>& fields) { fields.Add("speed", &Flipper::speed); });
}

}  // namespace game
