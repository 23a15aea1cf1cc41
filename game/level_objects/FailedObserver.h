#pragma once

#include "game/level_objects/CallbackList.h"

namespace game {

class Ninja;

// Process-wide: the player failed. The ninja that died, or null when no ninja in particular
// did (a stage object was hit). The scene's manager listens and clears or unsubscribes when it goes.
class FailedObserver {
 public:
  static CallbackList<Ninja*> OnFailed;

  static void GameFailed(Ninja* ninja) { OnFailed.Raise(ninja); }
  static void Clear() { OnFailed.Clear(); }
};

}  // namespace game
