#pragma once

#include <string>
#include <string_view>

#include "engine/base/Vector.h"
#include "game/character/ObjectPool.h"

namespace game {

// The weapons a single-player ninja throws: a pool of "PooledWeapon" instances.
class WeaponPool : public ObjectPool {
 public:
  // Takes an instance and throws it from `position` in `direction` (-1 or 1). Null when the
  // pool cannot build one or the instance carries no Weapon (logged).
  engine::GameObject* InitWeapon(engine::Vec2 position, float direction, std::string_view sprite, std::string owner);

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
