#pragma once

namespace engine {
class Engine;
}

namespace apps {

// Hands the game's process-wide services their real implementations: the bootstrap creates
// the backend manager, whose room connection drives the multiplayer client, and the
// advertising manager. Once per process,
// before the first engine; tests leave it out so they reach no server.
void ConnectServices();

// What every engine of the game gets: the core with its bootstrap, the display components,
// the controls, the ninja with its weapons and ropes, the level objects, the networked-object
// components, the single-player scenes, the menu screens (the boot scene and the main screen
// with its windows), the check scene and the localized texts.
void InstallGame(engine::Engine& engine);

}  // namespace apps
