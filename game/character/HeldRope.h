#pragma once

namespace game {

// What a ninja can hold on to. The ninja only asks it to let go, so the ninja's code does not
// depend on the rope's.
class HeldRope {
 public:
  virtual ~HeldRope() = default;
  // Removes the joint to the ninja and forgets it; the ninja clears its own flags.
  virtual void DestroyRope() = 0;
};

}  // namespace game
