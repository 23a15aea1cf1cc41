#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "game/core/SettingManager.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

// Carried by the root of every map: how to size the camera, which music to play, what a
// clear is worth and how far a ninja may fall below the map's geometry before it is out.
class Map : public engine::Component {
 public:
  static constexpr float DEFAULT_FALL_MARGIN = 3.0f;  // world units

  bool IsBig = false;  // large map: base orthographic size 6 instead of the screen-adapted one
  SettingManager::MusicSort Music = SettingManager::MusicSort::Main;
  std::int32_t EXP = 0;  // experience points for a clear
  // World units below the map's lowest geometry at which a falling ninja has left the map.
  float FallMargin = DEFAULT_FALL_MARGIN;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
