#pragma once

#include <cstdint>

#include "engine/core/EngineModule.h"
#include "game/level_objects/Achiever.h"
#include "game/level_objects/CallbackList.h"

namespace engine {
class Engine;
}

namespace game {

class Ninja;

// The callback lists of the three outcome observers, one set per engine (an engine module),
// so each game client in a process hears only its own stage and clears only its own lists.
// QuestObserver, FailedObserver and SuccessObserver reach the set of Engine::Current(): the
// engine running the frame or, between frames, the one constructed last.
class OutcomeObservers : public engine::EngineModule {
 public:
  explicit OutcomeObservers(engine::Engine& /*engine*/) {}

  static OutcomeObservers& Of(engine::Engine& engine);
  // The current engine's set; null without any engine.
  static OutcomeObservers* Current();
  // The current engine's set, to subscribe on; throws std::logic_error without any engine.
  static OutcomeObservers& Required();

  CallbackList<std::uint8_t, const Achiever&> quest;  // (quest id, achiever)
  CallbackList<Ninja*> failed;
  CallbackList<const Achiever&> success;
};

}  // namespace game
