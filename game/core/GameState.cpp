/*
 * Fetches the state object that the given engine itself owns.
 */
#include "game/core/GameState.h"

#include "engine/core/Engine.h"

namespace game {

GameState& GameState::Of(engine::Engine& engine) { return engine.OwnedModule<GameState>(); }

}  // namespace game
