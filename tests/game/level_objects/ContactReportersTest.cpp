/*
 * Tests the components that turn a physics contact into an observer event or a hit passed to a
 * Hittable. Each test opens an ObserverLog, places reporters on or above a floor, steps the engine
 * while ninjas, a crate or kunai reach them, then compares what was recorded. Objects of one test
 * share a world, so they stand apart to keep their contacts from mixing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "game/level_objects/Hittable.h"
#include "game/level_objects/Quest.h"
#include "game/level_objects/Questables.h"
#include "game/level_objects/SuccessContact.h"
#include "game/level_objects/WeaponDestroyable.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "tests/game/level_objects/LevelObjectsFixture.h"

namespace game {
namespace {

using engine::Vec2;

// Stands in for the traps' energy keeper: records each hit's attacker.
class HitRecorder : public engine::Component, public Hittable {
 public:
  void Attacked(const Achiever& attacker) override { attackers.push_back(attacker); }
  std::vector<Achiever> attackers;
};

class ContactReportersTest : public game::testing::LevelObjectsTest {
 protected:
  void SetUp() override {
    LevelObjectsTest::SetUp();
    Box("Floor", {0.0f, -0.5f}, {200.0f, 1.0f});  // top at y = 0
  }
  // Builds a box carrying Reporter. A questId of 0 adds no Quest, which the test of missing
  // targets relies on; any other value becomes the Quest's Id.
  template <class Reporter>
  engine::GameObject* Reporting(std::string name, Vec2 center, Vec2 size, bool trigger, int questId = 0) {
    engine::GameObject* object = Box(std::move(name), center, size, GameLayers::DEFAULT, trigger);
    if (questId != 0) object->AddComponent<Quest>()->Id = questId;
    object->AddComponent<Reporter>();
    return object;
  }
};

TEST_F(ContactReportersTest, OnlyASuccessContactSubjectFinishesWithTheLocalNickname) {
  platform::multiplayer::MultiplayerService::Of(engine).SetNickName("Mina");
  game::testing::ObserverLog log;
  struct Case {
    const char* name;
    bool subject;
    bool trigger;
    std::size_t successes;
  };
  float x = 0.0f;
  for (const Case& c : {Case{"subject into trigger", true, true, 1}, Case{"subject onto solid", true, false, 1},
                        Case{"other into trigger", false, true, 0}, Case{"other onto solid", false, false, 0}}) {
    SCOPED_TRACE(c.name);
    // Earlier markers and ninjas stay in the world, so each case moves 5 units on: markers 2 wide
    // at x = 5, 10, 15 and 20 do not touch.
    x += 5.0f;
    log.successes.clear();
    // A marker that reaches above the floor; the ninja starts inside the trigger or above the solid.
    Reporting<SuccessContactObserver>("Finish", {x, c.trigger ? 1.0f : 0.25f}, {2.0f, c.trigger ? 2.0f : 0.5f},
                                      c.trigger);
    // At y = 1.5 the ninja is inside a trigger, which spans 0 to 2, but must fall to reach a solid
    // marker, whose top is at 0.5.
    Ninja* ninja = MakeNinja({x, 1.5f});
    if (c.subject) ninja->gameObject().AddComponent<SuccessContactSubject>();
    Step(40);  // lands and rests: entry only, not every step
    EXPECT_EQ(log.successes.size(), c.successes);
    for (const Achiever& data : log.successes) EXPECT_EQ(data, Achiever("Mina"));
  }

  // Without a nickname (single-player) nobody in particular finished.
  platform::multiplayer::MultiplayerService::Of(engine).SetNickName("");
  log.successes.clear();
  Reporting<SuccessContactObserver>("Finish", {40.0f, 1.0f}, {2.0f, 2.0f}, true);
  MakeNinja({40.0f, 1.5f})->gameObject().AddComponent<SuccessContactSubject>();
  // Two steps are enough because this ninja starts inside the trigger.
  Step(2);
  EXPECT_EQ(log.successes, (std::vector<Achiever>{std::nullopt}));
}

TEST_F(ContactReportersTest, ContactQuestableCompletesItsQuestForANinjaOnly) {
  game::testing::ObserverLog log;
  Reporting<ContactQuestable>("Switch", {5.0f, 0.25f}, {2.0f, 0.5f}, false, 6);
  Reporting<ContactQuestable>("Gate", {10.0f, 1.0f}, {2.0f, 2.0f}, true, 7);
  Reporting<ContactQuestable>("Plate", {15.0f, 0.25f}, {2.0f, 0.5f}, false, 8);
  MakeNinja({5.0f, 1.5f});
  MakeNinja({10.0f, 1.5f});
  // A falling crate is no ninja.
  engine::GameObject* crate = Box("Crate", {15.0f, 1.5f}, {0.5f, 0.5f});
  crate->AddComponent<engine::Rigidbody2D>()->SetType(engine::BodyType::Dynamic);
  Step(40);
  // Quest 7 comes first because its ninja starts inside the gate, while the other must fall onto
  // the switch. Quest 8 is absent because only the crate lands on its plate.
  EXPECT_EQ(log.quests, (std::vector<std::pair<int, Achiever>>{{7, std::nullopt}, {6, std::nullopt}}));
}

TEST_F(ContactReportersTest, WeaponQuestableAndWeaponDestroyablePassTheThrower) {
  game::testing::ObserverLog log;
  Reporting<WeaponQuestable>("Target", {5.0f, 1.5f}, {1.0f, 3.0f}, true, 9);
  engine::GameObject* jar = Reporting<WeaponDestroyable>("Jar", {5.0f, 8.0f}, {1.0f, 2.0f}, true);
  // The recorder joins after the WeaponDestroyable, so that component must find its Hittable later
  // than at its own creation.
  auto* hits = jar->AddComponent<HitRecorder>();
  MakeNinja({5.0f, 1.0f});  // a ninja standing in the target is no hit
  // Jun's kunai start at x = 2 and the ownerless ones at -1, all at 8 units per second, so Jun's
  // arrive 3 / 8 = 0.375 s earlier. That fixes the order expected below.
  MakeKunai({2.0f, 2.5f}, {8.0f, 0.0f}, false, "Jun");
  MakeKunai({2.0f, 8.0f}, {8.0f, 0.0f}, false, "Jun");
  MakeKunai({-1.0f, 2.5f}, {8.0f, 0.0f}, false);  // single-player: no owner
  MakeKunai({-1.0f, 8.0f}, {8.0f, 0.0f}, false);
  Step(60);
  EXPECT_EQ(log.quests, (std::vector<std::pair<int, Achiever>>{{9, "Jun"}, {9, std::nullopt}}));
  EXPECT_EQ(hits->attackers, (std::vector<Achiever>{"Jun", std::nullopt}));
}

TEST_F(ContactReportersTest, AReporterWithoutItsTargetSaysSo) {
  game::testing::ObserverLog log;
  Reporting<ContactQuestable>("Bare", {5.0f, 0.25f}, {2.0f, 0.5f}, false);
  Reporting<WeaponDestroyable>("Pot", {10.0f, 3.0f}, {1.0f, 2.0f}, true);
  MakeNinja({5.0f, 1.5f});
  MakeKunai({8.0f, 3.0f}, {8.0f, 0.0f}, false);
  Step(40);
  EXPECT_TRUE(log.quests.empty());
  // A count of 1 means the error is not repeated on later steps while the ninja rests there.
  EXPECT_EQ(ErrorsContaining("ContactQuestable on 'Bare': the object has no Quest"), 1u);
  EXPECT_EQ(ErrorsContaining("WeaponDestroyable on 'Pot': the object has nothing that takes hits"), 1u);
}

}  // namespace
}  // namespace game
