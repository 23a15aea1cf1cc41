#pragma once

#include "engine/core/Component.h"

namespace engine {
class ComponentRegistry;
class Engine;
}  // namespace engine

namespace game {

// The first scene's manager: once its loading circle has been drawn, it loads "MainScene".
class BootLoader : public engine::Component {
 public:
  void Start() override;
  static void Register(engine::ComponentRegistry& registry);
};

// The bootstrap, a camera, the loading circle and the BootLoader.
void BuildBootScene(engine::Engine& engine);

}  // namespace game
