/*
 * Checks how a finished quest travels from the object that completes it, through the static
 * QuestObserver, to counters that act once enough matching reports have come. The tests complete a
 * Quest component or call QuestObserver directly, then read what an ObserverLog collected or the
 * state of the counter's object. A log has to exist before the reports it should see. Ids and
 * requirements must fit a byte, so the tests also probe its edges.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level_objects/Quest.h"
#include "game/level_objects/QuestCounter.h"
#include "game/level_objects/QuestObserver.h"
#include "tests/game/level_objects/LevelObjectsFixture.h"

namespace game {
namespace {

class QuestTest : public game::testing::LevelObjectsTest {
 protected:
  Quest* MakeQuest(int id) {
    auto* quest = engine.CreateObject("Step")->AddComponent<Quest>();
    quest->Id = id;
    return quest;
  }
  template <class Counter>
  Counter* MakeCounter(int questId, int requirement) {
    engine::GameObject* object = engine.CreateObject("Counter");
    object->SetActive(false);  // fields are set before Awake, as data sets them
    auto* counter = object->AddComponent<Counter>();
    counter->QuestId = questId;
    counter->Requirement = requirement;
    // Activation runs Awake, so a bad questId or requirement has been logged by the time this
    // returns.
    object->SetActive(true);
    return counter;
  }
};

TEST_F(QuestTest, CompletedReportsItsIdWithTheDataAndIdZeroReportsNothing) {
  game::testing::ObserverLog log;
  MakeQuest(0)->Completed(std::string("Mina"));
  EXPECT_TRUE(log.quests.empty());

  MakeQuest(4)->Completed(std::string("Mina"));
  MakeQuest(255)->Completed(std::nullopt);
  EXPECT_EQ(log.quests, (std::vector<std::pair<int, Achiever>>{{4, "Mina"}, {255, std::nullopt}}));
}

TEST_F(QuestTest, AnIdOutsideTheByteIsRefusedWithAnError) {
  game::testing::ObserverLog log;
  // Cut to a byte, 256 would become 0 and -1 would become 255. Id 0 is silent anyway, so for 256
  // only the logged error tells a refusal from a truncation.
  for (int id : {256, -1}) MakeQuest(id)->Completed(std::nullopt);
  EXPECT_TRUE(log.quests.empty());  // not reported as a truncated id
  EXPECT_EQ(ErrorsContaining("Quest on 'Step': field 'Id' must be 0 to 255"), 2u);
}

TEST_F(QuestTest, DestroyWhenQuestCompletedGoesOnTheRequiredReportOfItsQuest) {
  auto* counter = MakeCounter<DestroyWhenQuestCompleted>(3, 3);
  engine::Ref<engine::GameObject> object = &counter->gameObject();
  QuestObserver::QuestCompleted(3, std::nullopt);
  QuestObserver::QuestCompleted(2, std::nullopt);  // other ids do not count
  QuestObserver::QuestCompleted(4, std::nullopt);
  QuestObserver::QuestCompleted(3, std::nullopt);
  // Two of the four reports carry id 3, one short of the requirement.
  EXPECT_EQ(counter->Current(), 2);
  EXPECT_FALSE(object->IsDestroying());

  QuestObserver::QuestCompleted(3, std::string("Mina"));
  // The object is only marked here; it goes in the next step, which empties the Ref.
  EXPECT_TRUE(object->IsDestroying());
  Step();
  EXPECT_FALSE(object);
  // Its callback went with it.
  EXPECT_TRUE(QuestObserver::OnQuest().Empty());
  QuestObserver::QuestCompleted(3, std::nullopt);
}

TEST_F(QuestTest, SuccessWhenQuestCompletedReportsOnEveryMatchingReportFromTheRequirementOn) {
  game::testing::ObserverLog log;
  MakeCounter<SuccessWhenQuestCompleted>(9, 1);
  QuestObserver::QuestCompleted(9, std::string("Mina"));
  QuestObserver::QuestCompleted(8, std::string("Jun"));
  QuestObserver::QuestCompleted(9, std::nullopt);
  QuestObserver::QuestCompleted(9, std::string("Jun"));
  EXPECT_EQ(log.successes, (std::vector<Achiever>{"Mina", std::nullopt, "Jun"}));

  auto* two = MakeCounter<SuccessWhenQuestCompleted>(5, 2);
  log.successes.clear();
  QuestObserver::QuestCompleted(5, std::string("a"));
  EXPECT_TRUE(log.successes.empty());
  QuestObserver::QuestCompleted(5, std::string("b"));
  EXPECT_EQ(log.successes, (std::vector<Achiever>{"b"}));

  // The 8-bit counter stays at its top, so success keeps coming after 255 reports.
  for (int i = 0; i < 300; ++i) QuestObserver::QuestCompleted(5, std::nullopt);
  // 2 + 300 reports would make 302. A wrapping byte would pass through 0 and 1, below the
  // requirement of 2, and give 299 successes instead of 1 + 300.
  EXPECT_EQ(two->Current(), 255);
  EXPECT_EQ(log.successes.size(), 301u);
}

TEST_F(QuestTest, CountersStopListeningWhenDestroyed) {
  game::testing::ObserverLog log;
  auto* counter = MakeCounter<SuccessWhenQuestCompleted>(1, 1);
  engine.Destroy(&counter->gameObject());
  QuestObserver::QuestCompleted(1, std::nullopt);  // already leaving: ignored
  Step();
  EXPECT_TRUE(log.successes.empty());
  EXPECT_EQ(QuestObserver::OnQuest().Size(), 1u);  // the log's own callback only
}

TEST_F(QuestTest, CountersWithFieldsOutsideTheByteCountNothingAndSaySo) {
  game::testing::ObserverLog log;
  struct Case {
    int questId;
    int requirement;
    const char* field;
  };
  for (const Case& c :
       {Case{0, 1, "QuestId"}, Case{256, 1, "QuestId"}, Case{3, -1, "Requirement"}, Case{3, 256, "Requirement"}}) {
    SCOPED_TRACE(c.field);
    errors.clear();
    MakeCounter<SuccessWhenQuestCompleted>(c.questId, c.requirement);
    EXPECT_EQ(ErrorsContaining(std::string("field '") + c.field + "' must be"), 1u);
  }
  // The index is an int because a byte could never reach 256 and end the loop. Sending each id
  // would also expose a counter that had kept a truncated field, such as a requirement of 256
  // taken as 0.
  for (int id = 0; id < 256; ++id) QuestObserver::QuestCompleted(static_cast<std::uint8_t>(id), std::nullopt);
  EXPECT_TRUE(log.successes.empty());
}

}  // namespace
}  // namespace game
