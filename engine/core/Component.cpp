#include "engine/core/Component.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

Engine& Component::GetEngine() const { return gameObject_->GetEngine(); }

void Component::SetEnabled(bool enabled) {
  if (enabledSelf_ == enabled) return;
  enabledSelf_ = enabled;
  if (gameObject_->GetEngine().constructionDepth_ == 0) Sync();
}

void Component::Sync() {
  if (destroyed_ || gameObject_->destroyed_) return;
  Engine& engine = gameObject_->GetEngine();
  // A component whose object is being destroyed may still be disabled, never woken or enabled.
  const bool leaving = Engine::IsLeaving(*this);
  const bool active = gameObject_->ActiveInHierarchy();
  if (active && !awoken_ && !leaving) {
    awoken_ = true;
    Awake();
    if (destroyed_) return;
  }
  // Awake may have changed what is allowed, so decide after it.
  const bool shouldRun = enabledSelf_ && gameObject_->ActiveInHierarchy() && !Engine::IsLeaving(*this);
  if (shouldRun && !running_) {
    running_ = true;
    engine.RegisterUpdates(this);
    if (!started_) engine.QueueStart(this);
    OnEnable();
  } else if (!shouldRun && running_) {
    running_ = false;
    engine.UnregisterUpdates(this);
    OnDisable();
  }
  // Routines belong to the object: they stop when it leaves the active hierarchy.
  if (!gameObject_->ActiveInHierarchy()) engine.Routines().StopAll(this);
}

RoutineId Component::StartRoutine(Routine routine) { return StartRoutine(std::string(), std::move(routine)); }

RoutineId Component::StartRoutine(std::string name, Routine routine) {
  if (destroyed_ || !gameObject_->ActiveInHierarchy()) {
    Log::Error("Routine '" + name + "' not started: '" + gameObject_->Name() + "' is inactive");
    return 0;
  }
  return gameObject_->GetEngine().Routines().Start(this, std::move(name), std::move(routine));
}

void Component::StopRoutine(std::string_view name) { gameObject_->GetEngine().Routines().Stop(this, name); }
void Component::StopRoutine(RoutineId id) { gameObject_->GetEngine().Routines().Stop(id); }
void Component::StopAllRoutines() { gameObject_->GetEngine().Routines().StopAll(this); }

}  // namespace engine
