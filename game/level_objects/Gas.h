#pragma once

#include "engine/core/Routine.h"
#include "game/level_objects/Trap.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

// The cloud a dead plant leaves: it lives LIFETIME seconds, then takes one hit on its own
// Destroyable. What touching it does comes from the other components of its template.
class Gas : public Trap {
 public:
  static constexpr float LIFETIME = 1.5f;  // seconds

  void Start() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  engine::Routine Expire();
};

}  // namespace game
