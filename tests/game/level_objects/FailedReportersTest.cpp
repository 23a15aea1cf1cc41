#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "game/level_objects/FailedWhenAttacked.h"
#include "game/level_objects/FailedWhenContact.h"
#include "tests/game/level_objects/LevelObjectsFixture.h"

namespace game {
namespace {

using engine::Vec2;

class FailedReportersTest : public game::testing::LevelObjectsTest {};

TEST_F(FailedReportersTest, AKunaiHittingADeadlyWallGoesOneEnteringADeadlyTriggerDoesNot) {
  game::testing::ObserverLog log;
  struct Case {
    const char* name;
    std::string_view layer;
    bool trigger;
    bool destroyed;
  };
  float y = 0.0f;
  for (const Case& c :
       {Case{"solid wall", GameLayers::WALL, false, true}, Case{"trigger it sticks in", GameLayers::WALL, true, false},
        Case{"trigger it flies through", GameLayers::TRAP_INSTALLABLE, true, false}}) {
    SCOPED_TRACE(c.name);
    y += 10.0f;
    Box("Deadly", {5.0f, y}, {1.0f, 4.0f}, c.layer, c.trigger)->AddComponent<FailedWhenContact>();
    // A kunai's collider is solid once stuck and a trigger while it flies.
    engine::Ref<Weapon> kunai = MakeKunai({2.0f, y}, {8.0f, 0.0f}, !c.trigger);
    Step(25);  // 0.5 s: at x = 5 after about 0.3 s
    EXPECT_EQ(!kunai || kunai->gameObject().IsDestroying(), c.destroyed);
    if (kunai) {
      EXPECT_GT(kunai->transform().Position().x, 4.0f);  // it got there
    }
  }
  EXPECT_TRUE(log.failures.empty());  // weapons are no failure
}

TEST_F(FailedReportersTest, ANinjaOnADeadlySurfaceOrInADeadlyZoneFailsEveryStep) {
  game::testing::ObserverLog log;
  struct Case {
    const char* name;
    bool trigger;
  };
  float x = 0.0f;
  for (const Case& c : {Case{"solid", false}, Case{"trigger", true}}) {
    SCOPED_TRACE(c.name);
    x += 10.0f;
    log.failures.clear();
    Box("Floor", {x, -0.5f}, {4.0f, 1.0f});
    // The solid surface is the floor's top; the zone reaches from the floor to y = 2.
    Box("Deadly", c.trigger ? Vec2{x, 1.0f} : Vec2{x, 0.25f}, {2.0f, c.trigger ? 2.0f : 0.5f}, GameLayers::DEFAULT,
        c.trigger)
        ->AddComponent<FailedWhenContact>();
    Ninja* ninja = MakeNinja({x, 1.5f});
    Step(30);  // lands and rests
    ASSERT_FALSE(log.failures.empty());
    log.failures.clear();
    Step(20);  // nobody moves it away: a report on each physics step
    EXPECT_EQ(log.failures, std::vector<Ninja*>(20, ninja));

    engine.Destroy(&ninja->gameObject());  // gone from the surface: the reports stop
    Step();
    log.failures.clear();
    Step(5);
    EXPECT_TRUE(log.failures.empty());
  }
}

TEST_F(FailedReportersTest, FailedWhenAttackedFailsWithNoNinjaForAWeaponOnly) {
  game::testing::ObserverLog log;
  Box("Floor", {0.0f, -0.5f}, {40.0f, 1.0f});
  Box("Hostage", {5.0f, 1.0f}, {1.0f, 2.0f}, GameLayers::DEFAULT, true)->AddComponent<FailedWhenAttacked>();
  MakeNinja({5.0f, 1.0f});
  Step(10);
  EXPECT_TRUE(log.failures.empty());
  MakeKunai({2.0f, 1.5f}, {8.0f, 0.0f}, false);
  Step(40);
  EXPECT_EQ(log.failures, (std::vector<Ninja*>{nullptr}));
}

}  // namespace
}  // namespace game
