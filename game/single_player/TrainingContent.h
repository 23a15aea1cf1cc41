#pragma once

namespace engine {
class Engine;
}

namespace game {

// Registers the scene "TrainingScene".
void InstallTraining(engine::Engine& engine);

}  // namespace game
