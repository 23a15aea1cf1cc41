/*
 * Defines the process-wide callback lists that the quest, failure and success observers declare as
 * static members.
 */
#include "game/level_objects/FailedObserver.h"
#include "game/level_objects/QuestObserver.h"
#include "game/level_objects/SuccessObserver.h"

namespace game {

CallbackList<std::uint8_t, const Achiever&> QuestObserver::OnQuest;
CallbackList<Ninja*> FailedObserver::OnFailed;
CallbackList<const Achiever&> SuccessObserver::OnSuccess;

}  // namespace game
