/*
 * Registers a builder under the training scene's name, so the scene is built when the builder
 * runs, not here.
 */
#include "game/single_player/TrainingContent.h"

#include <string>

#include "engine/core/Engine.h"
#include "game/core/SceneNames.h"
#include "game/single_player/TrainingScene.h"

namespace game {

void InstallTraining(engine::Engine& engine) {
  engine.Scenes().Register(std::string(SceneNames::TRAINING), [](engine::Engine& e) { TrainingScene::Build(e); });
}

}  // namespace game
