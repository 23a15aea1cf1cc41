#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/level_objects/Achiever.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}  // namespace engine

namespace game {

class Ninja;

// A story map in several levels. Completions of quest QUEST_ID are counted in the current
// level; once `Quests[Level]` of them are in, the count restarts, `Level` goes up by one and
// the ninja is respawned at the next level's start, `SpawnPoints[Level]`. Other quest ids never
// count, and nothing counts once `Level` has passed the last entry of `Quests`.
//
// Data: `Level` (the starting level), `QuestCounts` (the completions each level needs, e.g.
// "3, 2"; each at least 1), `spawnPointsPath` (its children, in order, are the levels' starts;
// looked up near the manager with FindNear) and `ninjaPath` (empty: the Ninja in the map the
// manager belongs to).
class Map26Manager : public engine::Component {
 public:
  static constexpr std::uint8_t QUEST_ID = 1;

  // Set on the map.
  std::int32_t Level = 0;
  std::vector<std::string> QuestCounts;  // data form of Quests
  std::string spawnPointsPath = "SpawnPoints";
  std::string ninjaPath;

  // Found when it wakes (code may set them before).
  engine::Ref<Ninja> ninja;
  std::vector<std::int32_t> Quests;
  std::vector<engine::Ref<engine::GameObject>> SpawnPoints;
  std::int32_t completedQuests = 0;  // in the current level

  void OnQuest(std::uint8_t questId, const Achiever& data);

  void Awake() override;
  void OnDestroy() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void ReadQuestCounts();
  void FindParts();
  void MoveNinjaToLevelStart();

  bool listening_ = false;
};

}  // namespace game
