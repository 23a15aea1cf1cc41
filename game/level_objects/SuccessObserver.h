#pragma once

#include "game/level_objects/OutcomeObservers.h"

namespace game {

// The current engine's (OutcomeObservers): a stage goal was reached. The scene's manager
// listens and clears or unsubscribes when it goes. Without any engine a report reaches nobody.
class SuccessObserver {
 public:
  static CallbackList<const Achiever&>& OnSuccess() { return OutcomeObservers::Required().success; }

  static void GameClear(const Achiever& data) {
    if (OutcomeObservers* observers = OutcomeObservers::Current()) observers->success.Raise(data);
  }
  static void Clear() {
    if (OutcomeObservers* observers = OutcomeObservers::Current()) observers->success.Clear();
  }
};

}  // namespace game
