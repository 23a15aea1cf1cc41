/*
 * Registers the tutorial scene's builder, which keeps its own copy of the map path because it runs
 * after InstallTutorial() has returned.
 */
#include "game/single_player/TutorialContent.h"

#include "engine/core/Engine.h"
#include "game/core/SceneNames.h"
#include "game/single_player/TutorialScene.h"

namespace game {

void InstallTutorial(engine::Engine& engine, std::string map) {
  engine.Scenes().Register(std::string(SceneNames::TUTORIAL),
                           [map = std::move(map)](engine::Engine& e) { TutorialScene::Build(e, map); });
}

}  // namespace game
