#pragma once

#include "engine/core/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

// A stage object that must not be hit: a thrown weapon entering its trigger reports failure
// (no ninja in particular). Outside online rooms only; in a room it reports nothing.
class FailedWhenAttacked : public engine::Component {
 public:
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
