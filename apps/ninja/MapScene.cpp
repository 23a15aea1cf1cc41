/*
 * Builds a playable scene around one map template: the bootstrap, the map, the ninja, its controls
 * and a camera that follows it. Check tells beforehand whether the map can be found, and Register
 * gives the engine a callback that runs Build. Build stops at the first part it cannot get, and
 * Fail keeps the reason in failure_. The callbacks given to the engine and to the outcome
 * observers capture this object, so it must outlive their use.
 */
#include "apps/ninja/MapScene.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/FollowCamera.h"
#include "game/character/ControlsContent.h"
#include "game/character/GameController.h"
#include "game/character/Ninja.h"
#include "game/core/CameraHelper.h"
#include "game/core/CoreContent.h"
#include "game/core/Map.h"
#include "game/level_objects/OutcomeObservers.h"
#include "game/level_objects/SuccessContact.h"

namespace apps {

bool MapScene::Check(engine::Engine& engine, std::string& error) const {
  std::string reason;
  bool found = false;
  {
    // Keeps the first error logged during the lookup as the reason to show the user; later errors
    // are ignored. The enclosing block ends the sink right after the lookup.
    engine::ScopedLogSink sink([&reason](const engine::LogRecord& record) {
      if (record.level == engine::LogLevel::Error && reason.empty()) reason = record.text;
    });
    found = engine.Templates().Find(options_.map) != nullptr;
  }
  if (found) return true;
  // Separates a map whose lookup already reported an error from a name that matched no file, so
  // the user sees the right message.
  if (engine.Templates().LastFindReported()) {
    error = "map \"" + options_.map + "\" is refused: " + reason;
  } else {
    error = "unknown map \"" + options_.map + "\": no " + options_.map + ".tmj or " + options_.map +
            ".json in the asset folders";
  }
  return false;
}

void MapScene::Register(engine::Engine& engine) {
  engine.Scenes().Register(std::string(NAME), [this](engine::Engine& e) { Build(e); });
}

// A "SpawnPoint" wins over "SpawnPoints", of which the first child is taken. With neither, or with
// a "SpawnPoints" that has no children, the result is nullopt and Build needs the spawn from the
// options.
std::optional<engine::Vec2> MapScene::MapSpawn(const engine::GameObject& map) {
  const engine::Transform* point = map.transform().Find("SpawnPoint");
  if (point == nullptr) {
    const engine::Transform* points = map.transform().Find("SpawnPoints");
    if (points != nullptr && !points->Children().empty()) point = points->Children().front();
  }
  if (point == nullptr) return std::nullopt;
  const engine::Vec3 at = point->Position();
  return engine::Vec2{at.x, at.y};
}

void MapScene::Fail(std::string why) {
  // Logged before the move, which leaves the string's content unspecified.
  engine::Log::Error(why);
  failure_ = std::move(why);
}

// Gives a map with a start line the outcomes of a match: reaching the goal is logged, and failing
// puts the ninja back at its spawn. It dereferences player_, so Build must have set that first.
void MapScene::PlayAsMatch(engine::Engine& engine, engine::GameObject& startLine, engine::Vec2 spawn) {
  engine.Destroy(&startLine);
  game::Ninja& ninja = *player_.Get();
  engine::GameObject& body = ninja.gameObject();
  if (body.GetComponent<game::SuccessContactSubject>() == nullptr) body.AddComponent<game::SuccessContactSubject>();

  // The lists belong to the engine; a rebuilt scene replaces what the last build added.
  game::OutcomeObservers& observers = game::OutcomeObservers::Of(engine);
  observers.success.Remove(this);
  observers.failed.Remove(this);
  observers.success.Add(this, [this, &engine](const game::Achiever&) {
    // Only the first success of a build is logged; Build clears the flag.
    if (reached_) return;
    reached_ = true;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", engine.GetClock().time);
    engine::Log::Debug("Goal reached in frame " + std::to_string(engine.GetClock().frameCount) + " after " + seconds +
                       " s");
  });
  observers.failed.Add(this, [this, spawn](game::Ninja* failed) {
    // Ignores a null ninja and any ninja other than the one this scene created.
    if (failed == nullptr || failed != player_.Get()) return;
    const engine::Vec3 at = failed->transform().Position();
    char where[64];
    std::snprintf(where, sizeof where, "(%.2f, %.2f)", at.x, at.y);
    engine::Log::Debug(std::string("The ninja failed at ") + where + "; back to its start");
    failed->Respawn({spawn.x, spawn.y, 0.0f});
  });
}

void MapScene::Build(engine::Engine& engine) {
  // Clears what an earlier build left behind; a reached_ still true would keep the goal of the new
  // run out of the log.
  player_.Reset();
  failure_.clear();
  reached_ = false;
  engine.Instantiate(game::BOOTSTRAP_TEMPLATE);
  engine::GameObject* map = engine.Instantiate(options_.map);
  if (map == nullptr) return Fail("map \"" + options_.map + "\" could not be built");
  // A spawn given in the options takes precedence over the map's own points.
  const std::optional<engine::Vec2> spawn = options_.spawn ? options_.spawn : MapSpawn(*map);
  if (!spawn) return Fail("map \"" + options_.map + "\" has no SpawnPoint or SpawnPoints; give --spawn X,Y");

  engine::GameObject* body = engine.Instantiate(NINJA_TEMPLATE, {spawn->x, spawn->y, 0.0f});
  game::Ninja* ninja = body != nullptr ? body->GetComponent<game::Ninja>() : nullptr;
  if (ninja == nullptr) return Fail("template \"" + std::string(NINJA_TEMPLATE) + "\" gives no ninja");
  player_ = ninja;
  // Comes after player_ is set, since PlayAsMatch reads it. A map without the start line gets no
  // outcome handling here.
  if (engine::Transform* line = map->transform().Find(START_LINE)) PlayAsMatch(engine, line->gameObject(), *spawn);

  engine::GameObject* controls = engine.Instantiate(game::CONTROLS_TEMPLATE);
  game::GameController* controller =
      controls != nullptr ? controls->GetComponentInChildren<game::GameController>() : nullptr;
  if (controller == nullptr)
    return Fail("template \"" + std::string(game::CONTROLS_TEMPLATE) + "\" gives no controller");
  ninja->controller = controller;

  engine::GameObject* cameraObject = engine.CreateObject("Main Camera");
  // Starts at the spawn in x and y, with the fixed camera depth in z.
  cameraObject->transform().SetPosition({spawn->x, spawn->y, game::CameraHelper::CAMERA_Z});
  cameraObject->AddComponent<engine::Camera>();
  auto* follow = cameraObject->AddComponent<engine::FollowCamera>();
  follow->target = body;
  // Test maps have no outline; the camera then follows without bounds.
  if (map->GetComponentInChildren<engine::PolygonCollider2D>() != nullptr) {
    // A map without the Map component counts as not big.
    const auto* properties = map->GetComponent<game::Map>();
    game::CameraHelper::SetUpMapCamera(*follow, *map, properties != nullptr && properties->IsBig);
  }
  // Done last, once the target and any bounds are set, so the view starts on the ninja.
  follow->SnapToTarget();
}

}  // namespace apps
