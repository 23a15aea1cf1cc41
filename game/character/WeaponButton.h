#pragma once

#include "engine/core/Ref.h"
#include "game/character/GameButton.h"

namespace engine {
class ComponentRegistry;
class Text;
}  // namespace engine

namespace game {

class CircleBar;

// The weapon button: a GameButton that also shows the weapon count (`Number`, a text child)
// and the reload progress (`Circle`, a CircleBar child). Both are found among its children
// when it starts (or when first needed before that).
class WeaponButton : public GameButton {
 public:
  engine::Ref<engine::Text> Number;
  engine::Ref<CircleBar> Circle;

  void FindParts();
  void Start() override;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
