/*
 * Makes the controls available to the engine: their component types go into the global registry,
 * and a template builds a canvas with the controls and their editor on request. Nothing is created
 * at install time; the objects appear when the template's function runs.
 */
#include "game/character/ControlsContent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIBuilder.h"
#include "game/character/ControlsBuilder.h"
#include "game/character/DirectionalKey.h"
#include "game/character/FixedJoystick.h"
#include "game/character/GameButton.h"
#include "game/character/GameController.h"
#include "game/character/KeySettingWindow.h"
#include "game/character/SwipeInput.h"
#include "game/character/WeaponButton.h"

namespace game {

void RegisterControlComponents(engine::ComponentRegistry& registry) {
  GameButton::Register(registry);
  WeaponButton::Register(registry);
  DirectionalKey::Register(registry);
  FixedJoystick::Register(registry);
  GameController::Register(registry);
  KeySettingWindow::Register(registry);
  SwipeInput::Register(registry);
}

void InstallControls(engine::Engine& engine) {
  RegisterControlComponents(engine::ComponentRegistry::Global());
  // The function captures nothing and works on the engine it is passed, so it does not depend on
  // the caller of InstallControls staying alive.
  engine.Templates().Register(std::string(CONTROLS_TEMPLATE), [](engine::Engine& e) {
    engine::Canvas* canvas = engine::ui::CreateCanvas(e, "ControlsCanvas", 10);
    GameController* controller = BuildControls(canvas->gameObject());
    // Built second because it takes the controller by reference.
    BuildKeySettingWindow(canvas->gameObject(), *controller);
    return &canvas->gameObject();
  });
}

}  // namespace game
