#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}  // namespace engine

namespace game {

// The badge on the inventory button that marks a skin just granted by a story first clear.
// It shows when created while the settings store's IsSkinRewarded is set, and goes away for
// good once the inventory has shown its skin tab (the store's Tab becomes 1, see
// InventoryWindow): it then clears IsSkinRewarded, puts Tab back to 0 (so a later grant
// shows a new badge) and removes itself with its badge.
class SkinIndicator : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Child;  // the badge

  void Start() override;
  void Update() override;

  // Puts the badge (inactive) at the button's top-right corner and the indicator on the button.
  static SkinIndicator* Attach(engine::GameObject& button);
  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
