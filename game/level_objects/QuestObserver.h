#pragma once

#include <cstdint>

#include "game/level_objects/Achiever.h"
#include "game/level_objects/CallbackList.h"

namespace game {

// Process-wide: a numbered quest step was done. Boss stage managers and the quest counters
// listen; whoever subscribes removes its callback (or clears the list) when it goes.
class QuestObserver {
 public:
  static CallbackList<std::uint8_t, const Achiever&> OnQuest;  // (quest id, achiever)

  static void QuestCompleted(std::uint8_t id, const Achiever& data) { OnQuest.Raise(id, data); }
  static void Clear() { OnQuest.Clear(); }
};

}  // namespace game
