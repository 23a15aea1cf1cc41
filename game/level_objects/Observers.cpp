/*
 * Finds the outcome callback lists belonging to an engine, with two answers when no engine exists:
 * null from Current, an exception from Required.
 */
#include <stdexcept>

#include "engine/core/Engine.h"
#include "game/level_objects/OutcomeObservers.h"

namespace game {

OutcomeObservers& OutcomeObservers::Of(engine::Engine& engine) { return engine.OwnedModule<OutcomeObservers>(); }

OutcomeObservers* OutcomeObservers::Current() {
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  return engine == nullptr ? nullptr : &Of(*engine);
}

OutcomeObservers& OutcomeObservers::Required() {
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  // A reference cannot be null, so there is nothing to return here.
  if (engine == nullptr) throw std::logic_error("Outcome observers: no engine to subscribe on");
  return Of(*engine);
}

}  // namespace game
