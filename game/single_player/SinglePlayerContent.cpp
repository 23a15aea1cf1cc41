/*
 * Makes the single-player part known to the engine: its components, the story scene's builder and
 * the stage the backend works with.
 */
#include "game/single_player/SinglePlayerContent.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "game/backend/BackendManager.h"
#include "game/core/SceneNames.h"
#include "game/single_player/AnimatedImage.h"
#include "game/single_player/BossStageContent.h"
#include "game/single_player/StoryGameScene.h"
#include "game/single_player/StorySelection.h"

namespace game {

void RegisterSinglePlayerComponents(engine::ComponentRegistry& registry) {
  AnimatedImage::Register(registry);
  RegisterBossStageComponents(registry);
}

// The stage is handed over as a function, so each call reads the selection of that moment; with
// nothing selected it gives stage 1.
void InstallSinglePlayer(engine::Engine& engine) {
  RegisterSinglePlayerComponents(engine::ComponentRegistry::Global());
  engine.Scenes().Register(std::string(SceneNames::STORY_GAME), [](engine::Engine& e) { StoryGameScene::Build(e); });
  // The records the clear window shows are those of the stage being played.
  BackendManager::SetSelectedStage([] { return StorySelection::SelectedStage().value_or(1); });
}

}  // namespace game
