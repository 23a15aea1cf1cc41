#pragma once

#include "game/level_objects/Achiever.h"
#include "game/level_objects/CallbackList.h"

namespace game {

// Process-wide: a stage goal was reached. The scene's manager listens and clears or
// unsubscribes when it goes.
class SuccessObserver {
 public:
  static CallbackList<const Achiever&> OnSuccess;

  static void GameClear(const Achiever& data) { OnSuccess.Raise(data); }
  static void Clear() { OnSuccess.Clear(); }
};

}  // namespace game
