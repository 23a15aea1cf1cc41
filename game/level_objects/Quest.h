#pragma once

#include "engine/core/Component.h"
#include "game/level_objects/Achiever.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

// A numbered quest step on a stage object. Reporters on the same object (and traps, bosses)
// complete it; the step number is level design, agreed with the scene's counters or manager.
class Quest : public engine::Component {
 public:
  static constexpr int NONE = 0;
  static constexpr int MAX_ID = 255;  // ids travel as one byte

  int Id = NONE;  // 1 to MAX_ID; NONE reports nothing

  // Reports the step to QuestObserver with `data`. A step with Id NONE reports nothing; an Id
  // outside the byte range is refused with an error line.
  void Completed(const Achiever& data) const;

  static void Register(engine::ComponentRegistry& registry);
};

// The Quest of `component`'s object, or null with an error line naming the object and the
// reporter (`reporter`) that needed it.
Quest* QuestOf(const engine::Component& component, const char* reporter);

}  // namespace game
