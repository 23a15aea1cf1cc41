#pragma once

namespace game {

// Marks a component whose object (and children) a thrown weapon passes: the weapon neither
// sticks nor breaks on it, and the object decides itself what the hit does (the boss takes it
// as a quest step).
class PassedByWeapons {
 public:
  virtual ~PassedByWeapons() = default;
};

}  // namespace game
