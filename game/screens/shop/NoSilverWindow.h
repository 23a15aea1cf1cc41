#pragma once

#include "engine/core/Component.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}  // namespace engine

namespace game {

// Offers a rewarded video when the player lacks silver.
class NoSilverWindow : public engine::Component {
 public:
  void Show();
  void Hide();
  // Shows a rewarded video, which pays silver (nothing without an advertising manager).
  void WatchAd();

  // Builds the window, inactive, over `canvas`.
  static NoSilverWindow* Build(engine::GameObject& canvas);
  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
