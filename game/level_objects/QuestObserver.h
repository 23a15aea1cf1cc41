#pragma once

#include <cstdint>

#include "game/level_objects/OutcomeObservers.h"

namespace game {

// The current engine's (OutcomeObservers): a numbered quest step was done. Boss stage
// managers and the quest counters listen; whoever subscribes removes its callback (or clears
// the list) when it goes. Without any engine a report reaches nobody.
class QuestObserver {
 public:
  static CallbackList<std::uint8_t, const Achiever&>& OnQuest() { return OutcomeObservers::Required().quest; }

  static void QuestCompleted(std::uint8_t id, const Achiever& data) {
    if (OutcomeObservers* observers = OutcomeObservers::Current()) observers->quest.Raise(id, data);
  }
  static void Clear() {
    if (OutcomeObservers* observers = OutcomeObservers::Current()) observers->quest.Clear();
  }
};

}  // namespace game
