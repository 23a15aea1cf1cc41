#pragma once

#include "game/level_objects/OutcomeObservers.h"

namespace game {

class Ninja;

// The current engine's (OutcomeObservers): the player failed. The ninja that died, or null
// when no ninja in particular did (a stage object was hit). The scene's manager listens and
// clears or unsubscribes when it goes. Without any engine a report reaches nobody.
class FailedObserver {
 public:
  static CallbackList<Ninja*>& OnFailed() { return OutcomeObservers::Required().failed; }

  static void GameFailed(Ninja* ninja) {
    if (OutcomeObservers* observers = OutcomeObservers::Current()) observers->failed.Raise(ninja);
  }
  static void Clear() {
    if (OutcomeObservers* observers = OutcomeObservers::Current()) observers->failed.Clear();
  }
};

}  // namespace game
