#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class ComponentRegistry;
}  // namespace engine

namespace game {

// The notice that this version is too old to play (the backend holds a newer one): it offers
// the store page, which quits the game, or quitting. The template TEMPLATE, built shown under
// the main screen's canvas when OLD_VERSION arrives.
class UpdateWindow : public engine::Component {
 public:
  static constexpr std::string_view TEMPLATE = "UI/Windows/UpdateWindow";

  void GoUpdate();
  void ExitGame();

  // Wires the two buttons.
  void Awake() override;
  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
