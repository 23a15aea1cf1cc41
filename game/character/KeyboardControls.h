#pragma once

#include <vector>

#include "engine/core/Input.h"

namespace engine {
class Engine;
}

namespace game {

// The desktop's keys for the controls: steering with the arrow keys (left wins when both are
// held, as on the screen), jump, slide and weapon each on their own keys. They feed the same
// polling as the on-screen controls. Keys are not read while an input field has the focus, and
// only the game's presses count (none that a modal layer took, see engine::InputState).
struct KeyboardControls {
  std::vector<engine::Key> left{engine::Key::Left};
  std::vector<engine::Key> right{engine::Key::Right};
  std::vector<engine::Key> jump{engine::Key::Space, engine::Key::Up};
  std::vector<engine::Key> slide{engine::Key::Down, engine::Key::S};
  std::vector<engine::Key> weapon{engine::Key::A, engine::Key::W};

  float Horizontal(engine::Engine& engine) const;
  bool Jump(engine::Engine& engine) const;
  bool Slide(engine::Engine& engine) const;
  bool Weapon(engine::Engine& engine) const;

 private:
  static bool AnyHeld(engine::Engine& engine, const std::vector<engine::Key>& keys);
};

}  // namespace game
