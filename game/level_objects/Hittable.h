#pragma once

#include "game/level_objects/Achiever.h"

namespace game {

// What takes hits on a stage object. The traps' energy keeper implements it on its component,
// so WeaponDestroyable finds it with GetComponent.
class Hittable {
 public:
  virtual ~Hittable() = default;
  // One hit, dealt by `attacker` (nobody for a hit without a player behind it).
  virtual void Attacked(const Achiever& attacker) = 0;
};

}  // namespace game
