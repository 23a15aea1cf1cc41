/*
 * Checks the stage in which completions of quest 1 carry the ninja from level to level.
 * Map26Manager counts the completions against the number the current level needs; when it is
 * reached, the count returns to 0, the level goes up and the ninja is put at the next start. The
 * tests report quests directly, feed the manager bad level data, and finally walk the ninja over a
 * real switch.
 */
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "tests/game/single_player/BossStageFixture.h"

namespace game::testing {
namespace {

using BossLevelsTest = BossStageTest;

TEST_F(BossLevelsTest, QuestsOfIdOneCountPerLevelAndMoveTheNinjaToTheNextStart) {
  Map26Manager* manager = PlayLevels();
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->Quests, (std::vector<std::int32_t>{2, 1}));
  // There is one start more than there are levels, because finishing the last level also moves the
  // ninja on.
  ASSERT_EQ(manager->SpawnPoints.size(), 3u);
  Ninja* ninja = Manager()->ninja.Get();
  ASSERT_NE(ninja, nullptr);
  ASSERT_EQ(manager->ninja.Get(), ninja);

  struct Report {
    std::uint8_t id;
    int level, completed;
    float ninjaX;  // where the ninja is after the report; 0: where it was
  };
  const Report reports[] = {
      {2, 0, 0, 0},      // other ids never count
      {1, 0, 1, 0},      // one of the two level 0 needs
      {7, 0, 1, 0},      // another id
      {1, 1, 0, 12.0f},  // the second: on to L1
      {2, 1, 0, 0},      // another id
      {1, 2, 0, 22.0f},  // level 1 needs 1: on to L2, past the last level
      {1, 2, 0, 0},      // nothing counts any more
      {1, 2, 0, 0},
  };
  for (const Report& report : reports) {
    SCOPED_TRACE(::testing::Message() << "quest " << int(report.id) << " to level " << report.level);
    const engine::Vec3 before = ninja->transform().Position();
    // Weapons are used up and the ninja is stunned before every report, so the checks can tell a
    // move, which restores both, from a report that must leave the ninja alone.
    ninja->CurrentWeapon = 1;
    ninja->StunTimer = 1.0f;
    QuestObserver::QuestCompleted(report.id, std::nullopt);
    EXPECT_EQ(manager->Level, report.level);
    EXPECT_EQ(manager->completedQuests, report.completed);
    const engine::Vec3 after = ninja->transform().Position();
    if (report.ninjaX != 0.0f) {
      EXPECT_NEAR(after.x, report.ninjaX, 1e-3f);
      EXPECT_NEAR(after.y, 2.0f, 1e-3f);
      EXPECT_EQ(ninja->CurrentWeapon, Ninja::WEAPON_MAX) << "weapons back";
      EXPECT_FALSE(ninja->IsStunned());
    } else {
      EXPECT_NEAR(after.x, before.x, 1e-3f) << "not moved";
      EXPECT_EQ(ninja->CurrentWeapon, 1);
    }
    Step(5);
  }
  // The ninja stays where the last start put it.
  EXPECT_NEAR(ninja->transform().Position().x, 22.0f, 0.1f);
  // Getting past the last level does not clear the stage by itself.
  EXPECT_FALSE(Manager()->Finished());
  EXPECT_TRUE(UnexpectedErrors().empty()) << UnexpectedErrors().front();
}

TEST_F(BossLevelsTest, LeavingTheStageClearsTheQuestListeners) {
  Map26Manager* manager = PlayLevels();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(QuestObserver::OnQuest().Contains(manager));
  const int otherOwner = 0;
  QuestObserver::OnQuest().Add(&otherOwner, [](std::uint8_t, const Achiever&) {});
  Manager()->GoHome();
  Step(3);
  ASSERT_EQ(E().Find("Map2-6", true), nullptr);
  // This manager empties the whole list when the stage goes, the foreign callback included, so
  // nothing has to be removed by hand here.
  EXPECT_TRUE(QuestObserver::OnQuest().Empty());
  QuestObserver::QuestCompleted(1, std::nullopt);
}

TEST_F(BossLevelsTest, BadLevelDataIsReportedAndNothingCounts) {
  struct Case {
    std::vector<std::string> counts;
    int level;
    const char* named;  // in the error line
  };
  // A count must be a whole positive number with nothing after it, so even the trailing space in
  // "3 " is refused. An empty list and a negative level are reported as well.
  const Case cases[] = {
      {{"2", "x"}, 0, "'x'"},    {{"0"}, 0, "'0'"},       {{"3 "}, 0, "'3 '"},
      {{}, 0, "no QuestCounts"}, {{"1"}, -1, "Level -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    errors.clear();
    engine::GameObject* object = E().CreateObject("Levels");
    object->SetActive(false);
    Map26Manager* manager = object->AddComponent<Map26Manager>();
    manager->QuestCounts = c.counts;
    manager->Level = c.level;
    object->SetActive(true);
    const auto named = std::find_if(errors.begin(), errors.end(),
                                    [&](const std::string& line) { return line.find(c.named) != std::string::npos; });
    EXPECT_NE(named, errors.end()) << "no error line names " << c.named;
    // Three reports would be enough to finish the valid first level of {"2", "x"}; that nothing
    // moves shows that one bad entry stops all counting.
    for (int report = 0; report < 3; ++report) QuestObserver::QuestCompleted(1, std::nullopt);
    EXPECT_EQ(manager->Level, c.level);
    EXPECT_EQ(manager->completedQuests, 0);
    // The manager goes before the next case starts, so its error lines and reports belong to one
    // manager at a time.
    E().Destroy(object);
    Step(1);
  }
}

TEST_F(BossLevelsTest, TouchingAQuestSwitchTwiceEndsTheFirstLevel) {
  Map26Manager* manager = PlayLevels();
  ASSERT_NE(manager, nullptr);
  Ninja* ninja = Manager()->ninja.Get();
  ASSERT_NE(ninja, nullptr);
  // The key is released even when the goal is not reached within 300 frames, so a failed walk does
  // not keep the ninja running.
  const auto walkUntil = [&](engine::Key key, const std::function<bool()>& done) {
    Hold(key, true);
    const bool reached = StepUntil(done, 300);
    Hold(key, false);
    Step(1);
    return reached;
  };
  // The switch (quest 1) covers x 6 to 8; the ninja starts at x 3.
  ASSERT_TRUE(walkUntil(engine::Key::Right, [&] { return manager->completedQuests == 1; }));
  EXPECT_EQ(manager->Level, 0);
  // Standing on the switch for half a second must not count again.
  Step(30);
  EXPECT_EQ(manager->completedQuests, 1) << "one touch, one completion";
  // The ninja has to step off the switch, well left of x 6, because only a new touch counts.
  ASSERT_TRUE(walkUntil(engine::Key::Left, [&] { return ninja->transform().Position().x < 4.5f; }));
  EXPECT_EQ(manager->completedQuests, 1);
  // Waits for the level and not for a count of 2: the second completion resets the count to 0 as
  // it moves the ninja on.
  ASSERT_TRUE(walkUntil(engine::Key::Right, [&] { return manager->Level == 1; }));
  EXPECT_EQ(manager->completedQuests, 0);
  EXPECT_NEAR(ninja->transform().Position().x, 12.0f, 0.2f) << "at the start of level 1";
  Step(30);
  EXPECT_EQ(manager->Level, 1);
  EXPECT_FALSE(Manager()->Finished());
}

}  // namespace
}  // namespace game::testing
