/*
 * Shows and hides the map's trap surfaces, with shown_ making repeated show calls harmless until
 * Clear resets it.
 */
#include "game/matches/online/TrapManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/character/GameController.h"

namespace game {

void TrapManager::Init(GameController* gameController, engine::GameObject* cameraRig) {
  controller = gameController;
  camera = cameraRig;
}

void TrapManager::ShowTrapInstallable() {
  if (shown_) return;
  shown_ = true;
  if (engine::GameObject* surfaces = TrapInstallable.Get()) surfaces->SetActive(true);
}

void TrapManager::Clear() {
  shown_ = false;
  // Done whatever shown_ says, so surfaces that were active from the start are hidden too.
  if (engine::GameObject* surfaces = TrapInstallable.Get()) surfaces->SetActive(false);
}

void TrapManager::Register(engine::ComponentRegistry& registry) { registry.Register<TrapManager>("TrapManager"); }

}  // namespace game
