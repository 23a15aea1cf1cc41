#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}  // namespace engine

namespace game {

// Offers a rewarded video when the player lacks silver.
class NoSilverWindow : public engine::Component {
 public:
  static constexpr std::string_view TEMPLATE = "UI/Windows/NoSilverWindow";

  void Show();
  void Hide();
  // Shows a rewarded video, which pays silver (nothing without an advertising manager).
  void WatchAd();

  // Wires the buttons.
  void Awake() override;
  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
