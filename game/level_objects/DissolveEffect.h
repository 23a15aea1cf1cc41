#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
class Material;
class SpriteRenderer;
}  // namespace engine

namespace game {

// Dissolves its object's sprite away or brings it back, one unit of dissolve per second of
// game time: the amount rises to 1 (hidden) while `isDissolving` is set and falls to 0 (fully
// shown) otherwise; every frame writes it to the material property "_DissolveAmount".
class DissolveEffect : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> renderer;  // holds the material; its object's own sprite renderer
  float dissolveAmout = 1.0f;                    // 1 fully dissolved, 0 fully shown
  bool isDissolving = false;

  engine::Material* material() const;
  // Fully dissolved at once.
  void Hide();

  void Awake() override;
  void Update() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void Write();
};

}  // namespace game
