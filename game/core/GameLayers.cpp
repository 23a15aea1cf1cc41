/*
 * Copies the layer table into the engine's layer names, entry by entry.
 */
#include "game/core/GameLayers.h"

#include "engine/physics/Layers.h"

namespace game {

void GameLayers::Install() {
  for (const Entry& entry : TABLE) engine::Layers::SetName(entry.number, entry.name);
}

}  // namespace game
