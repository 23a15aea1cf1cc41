#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

// Marks a trap placed in a scene as one to be replaced by a networked copy. The master client
// creates the room's copy of "Traps/<name>" with the scene copy's facing, energy and quest
// id; every client then removes its scene copy, so such traps show only inside a room.
class ReInstantiatable : public engine::Component {
 public:
  void ReInstantiate(std::string_view name);

  static void Register(engine::ComponentRegistry& registry);
};

// Called by a trap when it starts: replaces it when its object carries the marker. True when
// the trap is going (the caller does nothing more).
bool ReInstantiateIfMarked(engine::Component& trap, std::string_view name);

}  // namespace game
