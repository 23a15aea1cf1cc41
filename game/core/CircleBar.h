#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
class Image;
}  // namespace engine

namespace game {

// A radial progress circle: its own image is filled to `Value` every frame.
class CircleBar : public engine::Component {
 public:
  float Value = 0.0f;                 // 0 to 1
  engine::Ref<engine::Image> circle;  // its own, taken when it wakes

  void Awake() override;
  void Update() override;

  static void Register(engine::ComponentRegistry& registry);
};

// A bar whose image shows an energy level: `Bar` when code sets it, else the image at `BarPath`
// below this object (data files name it so), else the image on this object.
class EnergyBar : public engine::Component {
 public:
  engine::Ref<engine::Image> Bar;
  std::string BarPath;

  void Awake() override;

  // Fills the bar to `value` (0 to 1).
  void UpdateEnergy(float value);

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
