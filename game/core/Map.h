#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "game/core/SettingManager.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

// Carried by the root of every map: how to size the camera, which music to play and what a
// clear is worth.
class Map : public engine::Component {
 public:
  bool IsBig = false;  // large map: base orthographic size 6 instead of the screen-adapted one
  SettingManager::MusicSort Music = SettingManager::MusicSort::Main;
  std::int32_t EXP = 0;  // experience points for a clear

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
