/*
 * Checks that a map holds the objects its kind needs at the paths where they are looked up, and
 * describes each shortcoming as a problem. CheckKind picks the group of checks for the kind, and
 * these use small helpers that find a child by path and report it when it is absent. Problems are
 * appended to the caller's list and the map is only read. A failed check skips just what depends
 * on the missing object, so one run can report several problems.
 */
#include "tools/map_check/KindRules.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "game/character/Ninja.h"
#include "game/core/GameLayers.h"
#include "game/level_objects/SuccessContact.h"
#include "game/matches/SuddenBoltAttack.h"
#include "game/matches/SuddenFireAttack.h"
#include "game/matches/SuddenStoneAttack.h"
#include "game/matches/SuddenThornAttack.h"
#include "game/single_player/Map25Manager.h"
#include "game/single_player/Map26Manager.h"
#include "game/single_player/TutorialManager.h"
#include "game/single_player/TutorialScene.h"

namespace tools {
namespace {

constexpr std::size_t MATCH_PLAYERS = 4;  // a room seats four players, each with a spawn point of its own

// Keeps references to the map and the problem list, so it must not outlive either; CheckKind makes
// one for a single call.
class KindCheck {
 public:
  KindCheck(const engine::GameObject& map, std::vector<Problem>& problems) : map_(map), problems_(problems) {}

  // A null object gives an empty path, which stands for the map as a whole.
  void Report(const engine::Transform* object, std::string text) {
    problems_.push_back({object != nullptr ? PathOf(*object, map_) : std::string(), std::move(text)});
  }
  // For objects that do not exist and so have no path of their own: the expected path is reported
  // instead.
  void Report(std::string_view object, std::string text) {
    problems_.push_back({std::string(object), std::move(text)});
  }

  // The child at `path`, or a problem saying what it is for.
  const engine::Transform* Require(std::string_view path, std::string_view purpose) {
    const engine::Transform* found = map_.transform().Find(path);
    if (found == nullptr) Report(path, "missing: " + std::string(purpose));
    return found;
  }

  // The component may sit on the object or anywhere below it, inactive objects included. At most
  // one problem results, since a missing object is not also reported as lacking its component.
  template <class T>
  void RequireComponent(std::string_view path, std::string_view component, std::string_view purpose) {
    const engine::Transform* found = Require(path, purpose);
    if (found != nullptr && found->gameObject().GetComponentInChildren<T>(true) == nullptr) {
      Report(found, "has no " + std::string(component) + ": " + std::string(purpose));
    }
  }

  void RequireChildren(std::string_view path, std::size_t count, std::string_view purpose) {
    const engine::Transform* group = Require(path, purpose);
    // Only too few is a problem. Three spawn points where four are needed are reported, five are
    // fine.
    if (group != nullptr && group->ChildCount() < count) {
      Report(group, "has " + std::to_string(group->ChildCount()) + " children, needs at least " +
                        std::to_string(count) + ": " + std::string(purpose));
    }
  }

  void Story() {
    RequireComponent<game::Ninja>("Stage/Ninja", "Ninja", "the stage's ninja");
    // A stage with this manager is won by other means than reaching a finish, so it needs a boss,
    // attacks and points where other stages need a goal. The manager's fields must already be
    // filled from their paths when this runs.
    if (const auto* boss = map_.GetComponentInChildren<game::Map25Manager>(true)) {
      if (!boss->boss) Report(&boss->transform(), "bossPath \"" + boss->bossPath + "\" names no object near it");
      if (boss->suddenAttacks.empty()) {
        Report(&boss->transform(), "suddenAttacksPath \"" + boss->suddenAttacksPath + "\" holds no sudden attack");
      }
      if (boss->Points.empty()) Report(&boss->transform(), "pointsPath \"" + boss->pointsPath + "\" holds no point");
    } else {
      RequireComponent<game::SuccessContactObserver>("Stage/Finish", "SuccessContactObserver", "the stage's goal");
    }
    // Each level needs a start of its own: four starts for five levels are reported, spare ones
    // are not.
    if (const auto* levels = map_.GetComponentInChildren<game::Map26Manager>(true);
        levels != nullptr && levels->SpawnPoints.size() < levels->Quests.size()) {
      Report(&levels->transform(), "spawnPointsPath \"" + levels->spawnPointsPath + "\" has " +
                                       std::to_string(levels->SpawnPoints.size()) + " starts for " +
                                       std::to_string(levels->Quests.size()) + " levels");
    }
    RequireComponent<engine::PolygonCollider2D>("CameraBounds", "PolygonCollider2D", "the camera's outline");
  }

  void Tutorial() {
    using game::TutorialManager;
    using game::TutorialScene;
    RequireChildren(TutorialScene::SPAWN_POINTS, TutorialManager::SPAWN_COUNT, "a start for each step");
    // Sections are numbered from 0, so the last one looked for is LEVEL_COUNT - 1. Path and count
    // come from the game's own constants, which keeps the check in step with it.
    for (std::size_t i = 0; i < TutorialManager::LEVEL_COUNT; ++i) {
      Require(std::string(TutorialScene::LEVELS) + "/" + std::string(TutorialScene::LEVEL_PREFIX) + std::to_string(i),
              "a section of the tutorial");
    }
  }

  void Match(bool racing) {
    RequireChildren("SpawnPoints", MATCH_PLAYERS, "a start for each player");
    StartLine(racing);
    TrapInstallable();
    if (racing) {
      // Unlike a story stage's goal, this one may be anywhere in the map.
      if (map_.GetComponentInChildren<game::SuccessContactObserver>(true) == nullptr) {
        Report("", "has no goal: no object with a SuccessContactObserver");
      }
    } else {
      SuddenAttacks();
    }
  }

  // A racing map's start line holds every ninja back until the start, so it is solid and all
  // spawn points are on one side of it; a survival map's only marks the start.
  void StartLine(bool racing) {
    const engine::Transform* line = Require("StartLine", "the start line the match opens at the start");
    // Looked up without a report, because Match has already reported missing spawn points.
    const engine::Transform* points = map_.transform().Find("SpawnPoints");
    if (line == nullptr || !racing) return;
    const engine::Collider2D* barrier = nullptr;
    // Triggers let ninjas through, so only a solid collider counts as the barrier.
    for (const auto* collider : line->gameObject().GetComponentsInChildren<engine::Collider2D>(true)) {
      if (!collider->isTrigger) barrier = collider;
    }
    if (barrier == nullptr) {
      Report(line, "has no solid collider: it must hold the ninjas back until the start");
      return;
    }
    if (points == nullptr) return;
    const engine::Bounds2D bounds = barrier->Bounds();
    int before = 0;
    int after = 0;
    for (const engine::Transform* point : points->Children()) {
      const float x = point->Position().x;
      // Only x is compared. With a barrier from 10 to 11, a point at 9.5 is before it, one at 12
      // is after it, and one at exactly 10 or 11 stands in it.
      if (x < bounds.min.x) {
        ++before;
      } else if (x > bounds.max.x) {
        ++after;
      } else {
        Report(point, "stands in the start line");
      }
    }
    // Either side will do as long as all points share it, so a race may run left or right. Points
    // inside the line count for neither side.
    if (before > 0 && after > 0) Report(line, "has spawn points on both sides");
  }

  // The placement markers: edge colliders on the layer "TrapInstallable" (the placement test
  // snaps to edges only).
  void TrapInstallable() {
    const engine::Transform* markers = Require("TrapInstallable", "the trap placement markers");
    if (markers == nullptr) return;
    const int layer = engine::Layers::NameToLayer(game::GameLayers::TRAP_INSTALLABLE);
    int edges = 0;
    for (const auto* collider : markers->gameObject().GetComponentsInChildren<engine::Collider2D>(true)) {
      const bool edge = dynamic_cast<const engine::EdgeCollider2D*>(collider) != nullptr;
      // Each unsuitable collider is reported by itself. If no suitable one is left, the group is
      // reported as well.
      if (!edge || collider->gameObject().Layer() != layer) {
        Report(&collider->transform(), "is not an edge collider on the layer TrapInstallable");
      } else {
        ++edges;
      }
    }
    if (edges == 0) Report(markers, "holds no edge where a trap may be placed");
  }

  // Every kind of sudden attack, active in the template: the match numbers the active ones.
  void SuddenAttacks() {
    // Inactive attacks are counted here and reported below, so a map whose only bolt attack is
    // switched off is told that it is inactive, not that it is missing.
    const auto kinds = {
        Kind<game::SuddenBoltAttack>("SuddenBoltAttack"), Kind<game::SuddenThornAttack>("SuddenThornAttack"),
        Kind<game::SuddenStoneAttack>("SuddenStoneAttack"), Kind<game::SuddenFireAttack>("SuddenFireAttack")};
    for (const auto& [name, count] : kinds) {
      if (count == 0) Report("", "has no " + std::string(name) + ": a survival map holds every kind of sudden attack");
    }
    for (const auto* attack : map_.GetComponentsInChildren<game::SuddenAttack>(true)) {
      // An attack is also inactive when an object above it is switched off.
      if (!attack->gameObject().ActiveInHierarchy()) {
        Report(&attack->transform(), "is inactive: the match takes only active sudden attacks");
      }
    }
  }

 private:
  template <class T>
  std::pair<std::string_view, std::size_t> Kind(std::string_view name) const {
    return {name, map_.GetComponentsInChildren<T>(true).size()};
  }

  const engine::GameObject& map_;
  std::vector<Problem>& problems_;
};

}  // namespace

void CheckKind(const engine::GameObject& map, MapKind kind, std::vector<Problem>& problems) {
  KindCheck check(map, problems);
  switch (kind) {
    case MapKind::Story:
      return check.Story();
    case MapKind::Tutorial:
      return check.Tutorial();
    case MapKind::Room:
      // The waiting room needs just this one object, and Require has already reported it if it is
      // missing, so the result is not used.
      check.Require("SpawnPoint", "where the waiting room's ninjas start");
      return;
    case MapKind::Racing:
      return check.Match(true);
    case MapKind::Survival:
      return check.Match(false);
  }
}

}  // namespace tools
