#pragma once

namespace engine {
class ComponentRegistry;
class Engine;
}  // namespace engine

namespace game {

class LobbyScene;

// The components of the lobby's templates (the scene manager, the room entry, the room
// window) and the waiting room's background.
void RegisterLobbyComponents(engine::ComponentRegistry& registry);
// Registers the components and the scene "LobbyScene".
void InstallLobby(engine::Engine& engine);

// The scene "LobbyScene": the bootstrap, the camera and the lobby's canvas with its windows
// (the room window, the password prompt, the exit question) and busy indicator.
LobbyScene* BuildLobbyScene(engine::Engine& engine);

}  // namespace game
