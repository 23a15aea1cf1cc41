#pragma once

#include "engine/core/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

// Shows its object's Animator frames on its Image, so a user-interface element plays an
// animation controller (the story stage's darkness panel: trigger "Blind", state "Default").
class AnimatedImage : public engine::Component {
 public:
  void LateUpdate() override;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
