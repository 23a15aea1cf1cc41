#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "game/core/GameEvent.h"
#include "game/level_objects/CallbackList.h"
#include "game/level_objects/FailedObserver.h"
#include "game/level_objects/QuestObserver.h"
#include "game/level_objects/SuccessObserver.h"
#include "platform/events/EventBus.h"
#include "tests/game/level_objects/LevelObjectsFixture.h"

namespace game {
namespace {

struct Owner {
  std::string name;
};

TEST(CallbackListTest, CallsInOrderAddedAndRemovesByOwner) {
  CallbackList<int> list;
  std::vector<std::string> calls;
  Owner a{"a"}, b{"b"}, c{"c"};
  list.Raise(1);  // empty: nothing to call
  for (Owner* owner : {&a, &b, &c}) {
    list.Add(owner, [&calls, owner](int value) { calls.push_back(owner->name + std::to_string(value)); });
  }
  list.Add(&a, [&calls](int value) { calls.push_back("a-again" + std::to_string(value)); });
  list.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a-again1"}));

  calls.clear();
  list.Remove(&a);  // both of a's callbacks
  list.Remove(&a);  // nothing left of a: no effect
  list.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"b2", "c2"}));
  EXPECT_FALSE(list.Contains(&a));

  calls.clear();
  list.Clear();
  list.Raise(3);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(list.Empty());
}

// A raise works on the list as it was when it began: changes apply from the next raise.
TEST(CallbackListTest, ChangesDuringARaiseApplyFromTheNextOne) {
  CallbackList<int> list;
  std::vector<std::string> calls;
  Owner first{"first"}, second{"second"}, late{"late"};
  list.Add(&first, [&](int) {
    calls.push_back("first");
    list.Remove(&first);
    list.Remove(&second);  // still called in this raise
    list.Add(&late, [&](int) { calls.push_back("late"); });
  });
  list.Add(&second, [&](int) { calls.push_back("second"); });
  list.Raise(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

  calls.clear();
  list.Raise(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"late"}));

  // A callback that clears the list and raises it again (nested) while its own raise goes on.
  calls.clear();
  Owner clearer{"clearer"};
  list.Add(&clearer, [&](int depth) {
    calls.push_back("clearer" + std::to_string(depth));
    if (depth == 0) {
      list.Clear();
      list.Raise(1);  // empty now
    }
  });
  list.Raise(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"late", "clearer0"}));
}

class ObserverTest : public game::testing::LevelObjectsTest {};

TEST_F(ObserverTest, EachObserverRaisesItsOwnListWithItsData) {
  game::testing::ObserverLog log;
  QuestObserver::QuestCompleted(7, std::string("Mina"));
  SuccessObserver::GameClear(std::nullopt);
  Ninja* ninja = MakeNinja({0.0f, 0.0f});
  FailedObserver::GameFailed(ninja);
  FailedObserver::GameFailed(nullptr);

  ASSERT_EQ(log.quests.size(), 1u);
  EXPECT_EQ(log.quests[0], (std::pair<int, Achiever>{7, "Mina"}));
  EXPECT_EQ(log.successes, (std::vector<Achiever>{std::nullopt}));
  EXPECT_EQ(log.failures, (std::vector<Ninja*>{ninja, nullptr}));

  // Clear empties one observer only.
  FailedObserver::Clear();
  FailedObserver::GameFailed(nullptr);
  QuestObserver::QuestCompleted(8, std::nullopt);
  EXPECT_EQ(log.failures.size(), 2u);
  EXPECT_EQ(log.quests.size(), 2u);
}

// Two game clients in one process: the observers and the event bus reached while one engine
// runs a frame are that engine's own, so reports, broadcasts and a manager's clearing in one
// never reach the other.
TEST_F(ObserverTest, EachEngineKeepsItsOwnObserversAndEvents) {
  engine::Engine& here = engine;
  engine::Engine there;
  const auto during = [&](engine::Engine& target, std::function<void()> work) {
    target.Post(std::move(work));
    if (&target == &here) {
      Step();
    } else {
      target.RunFrame(FRAME);
    }
  };
  game::testing::ObserverLog hereLog{here}, thereLog{there};
  int hereBlinds = 0, thereBlinds = 0;
  platform::EventSubscription hereBlind, thereBlind;
  during(here, [&] { hereBlind = platform::EventSubscription(GameEvent::MULTI_BLIND, [&] { ++hereBlinds; }); });
  during(there, [&] { thereBlind = platform::EventSubscription(GameEvent::MULTI_BLIND, [&] { ++thereBlinds; }); });
  const auto reportAll = [] {
    QuestObserver::QuestCompleted(4, std::nullopt);
    SuccessObserver::GameClear(std::string("Jun"));
    FailedObserver::GameFailed(nullptr);
    platform::EventBus::Broadcast(GameEvent::MULTI_BLIND);
  };

  during(there, reportAll);
  EXPECT_EQ(thereLog.quests.size(), 1u);
  EXPECT_EQ(thereLog.successes.size(), 1u);
  EXPECT_EQ(thereLog.failures.size(), 1u);
  EXPECT_EQ(thereBlinds, 1);
  EXPECT_TRUE(hereLog.quests.empty());
  EXPECT_TRUE(hereLog.successes.empty());
  EXPECT_TRUE(hereLog.failures.empty());
  EXPECT_EQ(hereBlinds, 0);

  // A stage manager starting there clears its observers, as every one does: here keeps its own.
  during(there, [] {
    QuestObserver::Clear();
    SuccessObserver::Clear();
    FailedObserver::Clear();
  });
  EXPECT_TRUE(OutcomeObservers::Of(there).failed.Empty());
  EXPECT_TRUE(OutcomeObservers::Of(here).failed.Contains(&hereLog));
  during(here, reportAll);
  EXPECT_EQ(hereLog.quests.size(), 1u);
  EXPECT_EQ(hereLog.successes, (std::vector<Achiever>{"Jun"}));
  EXPECT_EQ(hereLog.failures.size(), 1u);
  EXPECT_EQ(hereBlinds, 1);
  EXPECT_EQ(thereLog.failures.size(), 1u);
  EXPECT_EQ(thereBlinds, 1);
}

}  // namespace
}  // namespace game
