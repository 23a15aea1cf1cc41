#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

// A spinner: turns its own rectangle about the screen axis every frame.
class LoadingCircle : public engine::Component {
 public:
  static constexpr float SIZE = 220.0f;  // canvas units, width and height

  engine::Ref<engine::RectTransform> rect;  // its own, taken when it wakes
  float rotateSpeed = 200.0f;               // degrees per second of game time

  // The busy indicator's look: the spinner picture, centred on `canvas`, taking no touches; hidden.
  static engine::GameObject* Build(engine::GameObject& canvas);
  // True while a circle other than `own`, in the same engine, is on screen (active and enabled).
  static bool AnotherShown(const LoadingCircle& own);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
