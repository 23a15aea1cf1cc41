#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
class RectTransform;
}  // namespace engine

namespace game {

// A spinner: turns its own rectangle about the screen axis every frame.
class LoadingCircle : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> rect;  // its own, taken when it wakes
  float rotateSpeed = 200.0f;               // degrees per second of game time

  void Awake() override;
  void Update() override;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
