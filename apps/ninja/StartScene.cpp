/*
 * Turns the parsed command line into the name of the first scene, and does the setup that scene
 * needs. Extra asset folders go to the data loader first, because a map may have to be found in
 * them. After that a stage wins over a map, a map over the check scene, and the check scene over a
 * named scene.
 */
#include "apps/ninja/StartScene.h"

#include <filesystem>

#include "apps/ninja/CheckScene.h"
#include "engine/data/DataLoader.h"
#include "game/core/SceneNames.h"
#include "game/screens/main/MainScreenContent.h"
#include "game/single_player/StorySelection.h"

namespace apps {

bool StartScene::Prepare(engine::Engine& engine, const CommandLine& line, std::string& error) {
  if (!line.assetFolders.empty()) {
    engine::DataLoader& loader = engine::DataLoader::Of(engine);
    engine::DataOptions options = loader.Options();
    for (const std::string& folder : line.assetFolders) {
      std::error_code code;
      if (!std::filesystem::is_directory(folder, code)) {
        error = "--assets-extra: no folder \"" + folder + "\"";
        return false;
      }
      options.extraDirectories.emplace_back(folder);
    }
    // Set after the loop has passed each folder, so a missing one leaves the loader's options as
    // they were.
    loader.SetOptions(std::move(options));
  }
  if (line.stage != 0) {
    game::StorySelection::SelectStage(line.stage);
    name_ = std::string(line.training ? game::SceneNames::TRAINING : game::SceneNames::STORY_GAME);
    return true;
  }
  if (line.map.empty()) {
    if (line.checkScene) {
      name_ = std::string(CHECK_SCENE);
    } else if (!line.scene.empty()) {
      name_ = line.scene;
    } else {
      // Without a start of its own the game opens as a player sees it: the boot scene, which
      // goes on to the main screen.
      name_ = std::string(game::BOOT_SCENE);
    }
    return true;
  }
  map_ = std::make_unique<MapScene>(MapScene::Options{.map = line.map, .spawn = line.spawn});
  if (!map_->Check(engine, error)) return false;
  map_->Register(engine);
  name_ = MapScene::NAME;
  return true;
}

}  // namespace apps
