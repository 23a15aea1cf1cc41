#include "game/level_objects/DynamicBlade.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

void DynamicBlade::Awake() {
  if (!body) body = GetComponent<engine::Rigidbody2D>();
  if (!body) engine::Log::Error("DynamicBlade on '" + gameObject().Name() + "': the object has no Rigidbody2D");
}

void DynamicBlade::Start() {
  if (engine::Rigidbody2D* rigidbody = body.Get()) minY = rigidbody->Position().y - SINK_ALLOWANCE;
}

void DynamicBlade::Update() {
  engine::Rigidbody2D* rigidbody = body.Get();
  if (rigidbody == nullptr) return;
  const engine::Vec2 position = rigidbody->Position();
  if (position.y >= minY) return;
  rigidbody->SetPosition({position.x, minY});
  // The floor also takes the downward speed: kept, gravity would pile it up step after step
  // and the blade would drop ever further below its floor inside each physics step.
  const engine::Vec2 velocity = rigidbody->Velocity();
  rigidbody->SetVelocity({velocity.x, std::max(velocity.y, 0.0f)});
}

void DynamicBlade::Register(engine::ComponentRegistry& registry) { registry.Register<DynamicBlade>("DynamicBlade"); }

}  // namespace game
