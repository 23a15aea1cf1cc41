/*
 * Counts quest reports from QuestObserver and, once enough have come, either destroys the
 * counter's object or reports success. Awake checks the two fields and subscribes, each report
 * passes through OnQuest, and the subclass's RequirementMet acts on it. OnDestroy ends the
 * subscription, whose callback holds `this`.
 */
#include "game/level_objects/QuestCounter.h"

#include <limits>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/level_objects/QuestObserver.h"
#include "game/level_objects/SuccessObserver.h"

namespace game {
namespace {

constexpr int BYTE_MAX = std::numeric_limits<std::uint8_t>::max();

bool InByteRange(const engine::Component& counter, const char* field, int value, int min) {
  if (value >= min && value <= BYTE_MAX) return true;
  engine::Log::Error("Quest counter on '" + counter.gameObject().Name() + "': field '" + field + "' must be " +
                     std::to_string(min) + " to " + std::to_string(BYTE_MAX) + ", got " + std::to_string(value) +
                     "; it counts nothing");
  return false;
}

}  // namespace

void QuestCounter::Awake() {
  // A bad QuestId stops the check, so Requirement is then not examined or logged.
  const bool valid = InByteRange(*this, "QuestId", QuestId, 1) && InByteRange(*this, "Requirement", Requirement, 0);
  if (!valid) return;
  QuestObserver::OnQuest().Add(this, [this](std::uint8_t id, const Achiever& data) { OnQuest(id, data); });
}

void QuestCounter::OnDestroy() { QuestObserver::OnQuest().Remove(this); }

void QuestCounter::OnQuest(std::uint8_t id, const Achiever& data) {
  // An object already marked for destruction can still be subscribed, so its reports are dropped
  // here.
  if (id != QuestId || gameObject().IsDestroying()) return;
  // Stopping at 255 keeps the byte from wrapping to 0, which would put a met requirement out of
  // reach again.
  if (current_ < BYTE_MAX) ++current_;
  // With Requirement 3 the third match acts; with 0 the first does, as with 1.
  if (current_ >= Requirement) RequirementMet(data);
}

void DestroyWhenQuestCompleted::RequirementMet(const Achiever& /*data*/) { GetEngine().Destroy(&gameObject()); }

void DestroyWhenQuestCompleted::Register(engine::ComponentRegistry& registry) {
  registry.Register<DestroyWhenQuestCompleted>("DestroyWhenQuestCompleted", &DeclareFields<DestroyWhenQuestCompleted>);
}

void SuccessWhenQuestCompleted::RequirementMet(const Achiever& data) { SuccessObserver::GameClear(data); }

void SuccessWhenQuestCompleted::Register(engine::ComponentRegistry& registry) {
  registry.Register<SuccessWhenQuestCompleted>("SuccessWhenQuestCompleted", &DeclareFields<SuccessWhenQuestCompleted>);
}

}  // namespace game
