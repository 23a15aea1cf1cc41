#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

class FallOutOfMap;
class GameController;
class Map;
class Ninja;

// A story stage's map once it is in the scene.
struct LoadedStoryStage {
  engine::GameObject* map = nullptr;
  Map* mapInfo = nullptr;  // null when the map's root has no Map component
  Ninja* ninja = nullptr;
  FallOutOfMap* fall = nullptr;  // fails the ninja when it falls out of the map
  std::string error;             // why the stage is not playable; empty when it is
};

// Puts story map `mapCode` ("Story/Map" + display code) into the scene the way every story
// map is played: requests the map's music, hands its ninja `controller`, makes a fall out of
// the map a failure (FallOutOfMap), and makes the follow camera on `camera` (when it has one)
// follow the ninja inside the map's outline, sized by the map camera rule. An unknown code, a map that does not load or
// one without a ninja gives an error (logged by the caller); a map that loaded stays in the scene.
LoadedStoryStage LoadStoryStage(engine::Engine& engine, std::int32_t mapCode, GameController* controller,
                                engine::GameObject* camera);

}  // namespace game
