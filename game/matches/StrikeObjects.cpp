/*
 * Chooses between a local copy and a networked one when an attack needs an object to strike with.
 */
#include "game/matches/StrikeObjects.h"

#include <utility>

#include "engine/core/Engine.h"
#include "platform/multiplayer/MultiplayerService.h"

namespace game {

engine::GameObject* CreateStrikeObject(engine::Engine& engine, std::string_view prefab, engine::Vec3 position,
                                       protocol::ValueArray data) {
  platform::multiplayer::MultiplayerService& service = platform::multiplayer::MultiplayerService::Of(engine);
  // The local copy gets no instantiation data, so `data` has an effect only in a room.
  if (!service.InRoom()) return engine.Instantiate(prefab, position);
  if (!service.IsMasterClient()) return nullptr;
  return service.Instantiate(prefab, position, 0.0f, 0, std::move(data));
}

}  // namespace game
