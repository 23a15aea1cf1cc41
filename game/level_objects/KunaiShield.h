#pragma once

#include "engine/core/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

// Marker: arrows fly through the object that carries it.
class KunaiShield : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
