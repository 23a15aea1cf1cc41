#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/level_objects/QuestObserver.h"
#include "game/matches/MatchesContent.h"
#include "game/single_player/BossStageContent.h"
#include "game/single_player/Map25Manager.h"
#include "game/single_player/Map26Manager.h"
#include "tests/game/single_player/StoryFixture.h"

namespace game::testing {

// The story stage with the boss test maps: tests/maps/Story/Map2-5 (code 13: the boss fight,
// energy 7, sudden attacks every 0.4 s, 0.2 s in fever) and Map2-6 (code 14: levels needing 2
// and 1 completions of quest 1, starts L0 (3, 2), L1 (12, 2), L2 (22, 2)).
class BossStageTest : public StoryTest {
 protected:
  static constexpr int BOSS_STAGE = 13;
  static constexpr int LEVELS_STAGE = 14;

  void SetUp() override {
    StoryTest::SetUp();
    InstallMatches(E());
    RegisterBossStageComponents(engine::ComponentRegistry::Global());
  }

  // Enters the stage and dismisses its start window.
  template <class Manager>
  Manager* Play(int mapCode, const std::string& managerPath) {
    StoryGameManager* story = Enter(mapCode);
    EXPECT_NE(story, nullptr);
    if (story == nullptr) return nullptr;
    EXPECT_EQ(story->SetupError(), "");
    Tap();
    EXPECT_TRUE(story->isPlaying);
    engine::GameObject* object = E().Find(managerPath);
    EXPECT_NE(object, nullptr) << managerPath;
    return object != nullptr ? object->GetComponent<Manager>() : nullptr;
  }
  Map25Manager* PlayBossFight() { return Play<Map25Manager>(BOSS_STAGE, "Map2-5/Manager/BossStage"); }
  Map26Manager* PlayLevels() { return Play<Map26Manager>(LEVELS_STAGE, "Map2-6/Manager/Levels"); }

  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / STEP + 0.5f)); }
};

}  // namespace game::testing
