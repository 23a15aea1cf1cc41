#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "game/level_objects/Achiever.h"

namespace game {

// Counts the reports of one quest step (QuestObserver) from its creation on and acts once the
// count reaches the requirement. It listens from Awake until it is destroyed.
class QuestCounter : public engine::Component {
 public:
  int QuestId = 0;      // the step counted, 1 to 255
  int Requirement = 1;  // reports needed, 0 to 255

  // Matching reports so far; it stays at 255 once there.
  std::uint8_t Current() const { return current_; }

  void Awake() override;
  void OnDestroy() override;

 protected:
  // Called for the report that reaches the requirement and for every later matching one.
  virtual void RequirementMet(const Achiever& data) = 0;

  template <class Counter>
  static void DeclareFields(engine::FieldList<Counter>& fields) {
    fields.Add("QuestId", &QuestCounter::QuestId).Add("Requirement", &QuestCounter::Requirement);
  }

 private:
  void OnQuest(std::uint8_t id, const Achiever& data);

  std::uint8_t current_ = 0;
};

// Destroys its own object (locally) once quest `QuestId` has been reported `Requirement` times.
class DestroyWhenQuestCompleted : public QuestCounter {
 public:
  static void Register(engine::ComponentRegistry& registry);

 protected:
  void RequirementMet(const Achiever& data) override;
};

// Reports success with the achiever of the report once quest `QuestId` has been reported
// `Requirement` times, and again for every later report of it.
class SuccessWhenQuestCompleted : public QuestCounter {
 public:
  static void Register(engine::ComponentRegistry& registry);

 protected:
  void RequirementMet(const Achiever& data) override;
};

}  // namespace game
