/*
 * Turns quest reports into progress through the levels of one map. Awake reads the counts, finds
 * the starts and the ninja, and then listens; from there on each report goes through OnQuest,
 * which either counts it or finishes the level and moves the ninja. `Level` indexes both `Quests`
 * and `SpawnPoints`, and a value equal to the number of counts means that all levels are done. Bad
 * data is logged and leaves the lists empty or short, which the index checks later turn into doing
 * nothing.
 */
#include "game/single_player/Map26Manager.h"

#include <charconv>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/character/Ninja.h"
#include "game/level_objects/HazardsContent.h"
#include "game/level_objects/QuestObserver.h"

namespace game {

void Map26Manager::Awake() {
  // The counts come first because FindParts checks `Level` and the number of starts against them.
  ReadQuestCounts();
  FindParts();
  QuestObserver::OnQuest().Add(this, [this](std::uint8_t id, const Achiever& data) { OnQuest(id, data); });
  listening_ = true;
}

void Map26Manager::ReadQuestCounts() {
  // Counts set by code win over the data form, which is then not read.
  if (!Quests.empty() || QuestCounts.empty()) {
    if (Quests.empty())
      engine::Log::Error("Map26Manager on '" + gameObject().Name() + "': no QuestCounts; no level ever ends");
    return;
  }
  for (const std::string& entry : QuestCounts) {
    std::int32_t count = 0;
    const char* end = entry.data() + entry.size();
    const auto [last, error] = std::from_chars(entry.data(), end, count);
    // The whole entry must be a number: "3" passes, while "3a" stops before its end, " 3" does not
    // parse, "0" is too small and a number beyond 32 bits reports an error.
    if (error != std::errc{} || last != end || count < 1) {
      engine::Log::Error("Map26Manager on '" + gameObject().Name() + "': QuestCounts entry '" + entry +
                         "' is not a whole number of at least 1; no level ever ends");
      // One bad entry discards the counts already read, since a shortened list would shift the
      // later levels. With `Quests` empty, OnQuest rejects every report.
      Quests.clear();
      return;
    }
    Quests.push_back(count);
  }
}

void Map26Manager::FindParts() {
  const std::string where = "Map26Manager on '" + gameObject().Name() + "': ";
  if (SpawnPoints.empty()) {
    if (engine::Transform* group = FindNear(transform(), spawnPointsPath)) {
      for (engine::Transform* child : group->Children()) SpawnPoints.emplace_back(&child->gameObject());
    }
    if (SpawnPoints.empty()) engine::Log::Error(where + "no level starts under '" + spawnPointsPath + "'");
  }
  if (!ninja) {
    if (ninjaPath.empty()) {
      // The search covers the whole map from its root, inactive objects included.
      ninja = transform().Root().gameObject().GetComponentInChildren<Ninja>(true);
    } else if (engine::Transform* found = FindNear(transform(), ninjaPath)) {
      ninja = found->gameObject().GetComponent<Ninja>();
    }
    if (!ninja)
      engine::Log::Error(where + "no Ninja at '" + (ninjaPath.empty() ? std::string("the map") : ninjaPath) + "'");
  }
  // A `Level` equal to the size passes without an error, as it is the finished state.
  if (!Quests.empty() && (Level < 0 || static_cast<std::size_t>(Level) > Quests.size())) {
    engine::Log::Error(where + "Level " + std::to_string(Level) + " is not one of the " +
                       std::to_string(Quests.size()) + " levels; nothing counts");
  }
  // Every level that can be finished leads to a start; the last one's is where the ninja goes
  // once the stage's last level is done.
  if (!Quests.empty() && SpawnPoints.size() < Quests.size() + 1) {
    engine::Log::Error(where + std::to_string(Quests.size()) + " levels need " + std::to_string(Quests.size() + 1) +
                       " starts under '" + spawnPointsPath + "', found " + std::to_string(SpawnPoints.size()) +
                       "; the ninja stays where it is when a level without a next start ends");
  }
}

// With counts 3 and 2 and `Level` 0, the third completion sets `Level` to 1 and moves the ninja to
// `SpawnPoints[1]`; two more set it to 2 and use `SpawnPoints[2]`. After that 2 is no longer below
// the size and reports are ignored. Two levels thus need three starts, and the first one is not
// used by this code.
void Map26Manager::OnQuest(std::uint8_t questId, const Achiever& /*data*/) {
  if (questId != QUEST_ID) return;
  if (Level < 0 || static_cast<std::size_t>(Level) >= Quests.size()) return;
  ++completedQuests;
  if (completedQuests < Quests[static_cast<std::size_t>(Level)]) return;
  completedQuests = 0;
  ++Level;
  MoveNinjaToLevelStart();
}

void Map26Manager::MoveNinjaToLevelStart() {
  // OnQuest has already refused a negative `Level` and raised it by one, so the cast cannot wrap.
  engine::GameObject* start = static_cast<std::size_t>(Level) < SpawnPoints.size()
                                  ? SpawnPoints[static_cast<std::size_t>(Level)].Get()
                                  : nullptr;
  if (start == nullptr) {
    engine::Log::Error("Map26Manager on '" + gameObject().Name() + "': no start for level " + std::to_string(Level) +
                       "; the ninja stays where it is");
    return;
  }
  if (Ninja* player = ninja.Get()) player->Respawn(start->transform().Position());
}

// A manager that never woke has `listening_` false and leaves the listeners of others in place.
void Map26Manager::OnDestroy() {
  // The stage's quest listeners all go with it.
  if (listening_) QuestObserver::Clear();
  listening_ = false;
}

void Map26Manager::Register(engine::ComponentRegistry& registry) {
  // The strings here are the data side of the fields; the numbers and references made from them in
  // Awake are not registered.
  registry.Register<Map26Manager>("Map26Manager", [](engine::FieldList<Map26Manager>& fields) {
    fields.Add("Level", &Map26Manager::Level)
        .Add("QuestCounts", &Map26Manager::QuestCounts)
        .Add("spawnPointsPath", &Map26Manager::spawnPointsPath)
        .Add("ninjaPath", &Map26Manager::ninjaPath);
  });
}

}  // namespace game
