#include "game/character/LogRope.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

void LogRope::Awake() {
  body_ = GetComponent<engine::Rigidbody2D>();
  if (!body_) {
    engine::Log::Error("LogRope '" + gameObject().Name() + "': the object needs a Rigidbody2D");
    return;
  }
  minY = body_->Position().y - SINK_LIMIT;
}

void LogRope::OnEnable() {
  if (!body_) return;
  StopRoutine("HoldUp");  // one watch, however often the component is switched on
  StartRoutine("HoldUp", HoldUp());
}

// Checked right after each physics step: a move made before the step would still let that
// step's gravity and loads carry the log under the limit.
engine::Routine LogRope::HoldUp() {
  while (true) {
    co_await engine::WaitForFixedUpdate{};
    engine::Rigidbody2D* body = body_.Get();
    if (body == nullptr) co_return;
    const engine::Vec2 at = body->Position();
    if (at.y >= minY) continue;
    body->SetPosition({at.x, minY});
    const engine::Vec2 velocity = body->Velocity();
    if (velocity.y < 0.0f) body->SetVelocity({velocity.x, 0.0f});
  }
}

void LogRope::Register(engine::ComponentRegistry& registry) { registry.Register<LogRope>("LogRope"); }

}  // namespace game
