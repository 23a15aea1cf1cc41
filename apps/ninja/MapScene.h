#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Vector.h"
#include "engine/core/Ref.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {
class Ninja;
}

namespace apps {

// A play scene built at run time from a map template: the bootstrap, the map at the origin,
// the player's ninja (template "Ninja") at the start position, the controls steering it and
// a camera following it, confined to the map's outline when the map has one.
// A match map (one with a "StartLine") plays as its match does once the start count-down has
// ended: the start line is gone, a failure puts the ninja back at its start, and a goal, once
// touched, logs the frame and game time it was reached in (how a route is timed).
class MapScene {
 public:
  static constexpr std::string_view NAME = "MapScene";
  static constexpr std::string_view NINJA_TEMPLATE = "Ninja";

  struct Options {
    std::string map;                    // template path, e.g. "Flat"
    std::optional<engine::Vec2> spawn;  // world units; wins over the map's spawn points
  };

  static constexpr std::string_view START_LINE = "StartLine";

  explicit MapScene(Options options) : options_(std::move(options)) {}
  MapScene(const MapScene&) = delete;
  MapScene& operator=(const MapScene&) = delete;

  // False, with `error` set, when the map template cannot be found or is refused (with the
  // loader's reason).
  bool Check(engine::Engine& engine, std::string& error) const;
  // Registers the scene under NAME; the object must outlive the engine's use of the scene.
  void Register(engine::Engine& engine);

  // The player's ninja of the scene built last; null before, or when it could not be placed.
  game::Ninja* Player() const { return player_.Get(); }
  // Why the scene built last is incomplete; empty when it is complete.
  const std::string& Failure() const { return failure_; }
  // On a match map: whether the ninja has touched the goal since the scene was built.
  bool GoalReached() const { return reached_; }

  // The start position the map gives: its "SpawnPoint", else the first child of its
  // "SpawnPoints"; nullopt when it has neither.
  static std::optional<engine::Vec2> MapSpawn(const engine::GameObject& map);

 private:
  void Build(engine::Engine& engine);
  void Fail(std::string why);
  // A match map's rules after its start (see the class comment), its start line given.
  void PlayAsMatch(engine::Engine& engine, engine::GameObject& startLine, engine::Vec2 spawn);

  Options options_;
  engine::Ref<game::Ninja> player_;
  std::string failure_;
  bool reached_ = false;  // a match map's goal was touched
};

}  // namespace apps
