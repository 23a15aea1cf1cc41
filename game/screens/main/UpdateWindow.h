#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class ComponentRegistry;
class Engine;
}  // namespace engine

namespace game {

// The notice that this version is too old to play (the backend holds a newer one): it offers
// the store page, which quits the game, or quitting. Template "UI/UpdateWindow", placed
// under the main screen's canvas when OLD_VERSION arrives.
class UpdateWindow : public engine::Component {
 public:
  static constexpr std::string_view TEMPLATE = "UI/UpdateWindow";

  void GoUpdate();
  void ExitGame();

  static void Register(engine::ComponentRegistry& registry);
  // Registers the template.
  static void Install(engine::Engine& engine);
};

}  // namespace game
