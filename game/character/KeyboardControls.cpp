#include "game/character/KeyboardControls.h"

#include "engine/core/Engine.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UISystem.h"

namespace game {

bool KeyboardControls::AnyHeld(engine::Engine& engine, const std::vector<engine::Key>& keys) {
  if (const engine::UISystem* system = engine::UISystem::Find(engine)) {
    if (const engine::GameObject* selected = system->CurrentSelected()) {
      if (const auto* field = selected->GetComponent<engine::InputField>(); field != nullptr && field->IsFocused()) {
        return false;  // the keys are typing
      }
    }
  }
  const engine::InputState& input = engine.Input();
  for (engine::Key key : keys) {
    if (input.KeyHeldBy(engine::InputState::GAME, key)) return true;
  }
  return false;
}

float KeyboardControls::Horizontal(engine::Engine& engine) const {
  if (AnyHeld(engine, left)) return -1.0f;
  if (AnyHeld(engine, right)) return 1.0f;
  return 0.0f;
}

bool KeyboardControls::Jump(engine::Engine& engine) const { return AnyHeld(engine, jump); }
bool KeyboardControls::Slide(engine::Engine& engine) const { return AnyHeld(engine, slide); }
bool KeyboardControls::Weapon(engine::Engine& engine) const { return AnyHeld(engine, weapon); }

}  // namespace game
