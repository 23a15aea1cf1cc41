/*
 * Turns a map code into a playable stage for both story and training, stopping at the first step
 * that fails. Whatever was already set in the result stays set, so callers must test the error
 * before using the ninja. The camera is optional and its absence is no error.
 */
#include "game/single_player/StoryStageLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/FollowCamera.h"
#include "game/character/GameController.h"
#include "game/character/Ninja.h"
#include "game/core/CameraHelper.h"
#include "game/core/Managers.h"
#include "game/core/Map.h"
#include "game/core/ResourcePaths.h"
#include "game/core/SettingManager.h"
#include "game/single_player/FallOutOfMap.h"

namespace game {

LoadedStoryStage LoadStoryStage(engine::Engine& engine, std::int32_t mapCode, GameController* controller,
                                engine::GameObject* camera) {
  LoadedStoryStage stage;
  const std::string displayCode = StoryMapCode::DisplayCode(mapCode);
  if (displayCode.empty()) {
    stage.error = "no story stage " + std::to_string(mapCode);
    return stage;
  }
  stage.map = engine.Instantiate(ResourcePaths::StoryMap(displayCode));
  if (stage.map == nullptr) {
    stage.error = "stage " + displayCode + " could not be loaded";
    return stage;
  }
  stage.mapInfo = stage.map->GetComponent<Map>();
  // Music is requested before the ninja is looked for, so a map rejected for having no ninja has
  // already asked for its track.
  if (stage.mapInfo != nullptr) {
    if (Managers* managers = Managers::Instance(); managers != nullptr && managers->Setting) {
      managers->Setting->PlayMusic(stage.mapInfo->Music);
    }
  }
  stage.ninja = stage.map->GetComponentInChildren<Ninja>();
  if (stage.ninja == nullptr) {
    stage.error = "stage " + displayCode + " has no ninja";
    return stage;
  }
  stage.ninja->controller = controller;
  stage.fall = stage.map->AddComponent<FallOutOfMap>();
  stage.fall->ninja = stage.ninja;
  if (auto* follow = camera != nullptr ? camera->GetComponent<engine::FollowCamera>() : nullptr) {
    follow->target = &stage.ninja->gameObject();
    // A map without a Map component counts as not big.
    CameraHelper::SetUpMapCamera(*follow, *stage.map, stage.mapInfo != nullptr && stage.mapInfo->IsBig);
    // Snapping comes last, once target and map limits are set, so the view starts on the ninja
    // instead of gliding there.
    follow->SnapToTarget();
  }
  return stage;
}

}  // namespace game
