/*
 * Turns a finished step on a stage object into a process-wide report: a reporter finds the Quest
 * through QuestOf, and Completed checks its Id before passing it to QuestObserver.
 */
#include "game/level_objects/Quest.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/level_objects/QuestObserver.h"

namespace game {

void Quest::Completed(const Achiever& data) const {
  if (Id == NONE) return;
  // Checked before the cast below, because a byte would wrap: 257 would be reported as step 1.
  if (Id < NONE || Id > MAX_ID) {
    engine::Log::Error("Quest on '" + gameObject().Name() + "': field 'Id' must be 0 to " + std::to_string(MAX_ID) +
                       ", got " + std::to_string(Id) + "; the step is not reported");
    return;
  }
  QuestObserver::QuestCompleted(static_cast<std::uint8_t>(Id), data);
}

void Quest::Register(engine::ComponentRegistry& registry) {
  registry.Register<Quest>("Quest", [](engine::FieldList<Quest>& fields) { fields.Add("Id", &Quest::Id); });
}

// Callers must test the result, as a missing Quest is logged but still returned as null.
Quest* QuestOf(const engine::Component& component, const char* reporter) {
  Quest* quest = component.GetComponent<Quest>();
  if (quest == nullptr) {
    engine::Log::Error(std::string(reporter) + " on '" + component.gameObject().Name() +
                       "': the object has no Quest to complete");
  }
  return quest;
}

}  // namespace game
