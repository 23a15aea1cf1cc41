/*
 * Hands the ninja's component types to a registry, the global one when called through
 * InstallNinja, whose engine argument is unused because registration is not tied to one engine.
 */
#include "game/character/NinjaContent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "game/character/KunaiJumpAssistant.h"
#include "game/character/MultiPlayer.h"
#include "game/character/Ninja.h"

namespace game {

void RegisterNinjaComponents(engine::ComponentRegistry& registry) {
  Ninja::Register(registry);
  MultiPlayer::Register(registry);
  KunaiJumpAssistant::Register(registry);
}

void InstallNinja(engine::Engine&) { RegisterNinjaComponents(engine::ComponentRegistry::Global()); }

}  // namespace game
