#pragma once

namespace engine {
class ComponentRegistry;
class Engine;
}  // namespace engine

namespace game {

class RoomGameManager;

// The waiting room's components (the manager and the spectator camera helper).
void RegisterWaitingRoomComponents(engine::ComponentRegistry& registry);
// Registers the components and the scene "RoomScene".
void InstallWaitingRoom(engine::Engine& engine);

// The scene "RoomScene": the bootstrap, the follow camera, the map's picture, the controls,
// the room's screen (RoomGameManager::TEMPLATE) with the chat box, the inventory window and the
// room settings form. The practice map and the ninja come when the manager starts.
RoomGameManager* BuildRoomScene(engine::Engine& engine);

}  // namespace game
