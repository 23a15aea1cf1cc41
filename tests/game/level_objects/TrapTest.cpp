#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Image.h"
#include "game/core/CircleBar.h"
#include "game/core/GameEvent.h"
#include "game/level_objects/Arrow.h"
#include "game/level_objects/ArrowPool.h"
#include "game/level_objects/Bow.h"
#include "game/level_objects/Destroyable.h"
#include "game/level_objects/KunaiShield.h"
#include "game/level_objects/Light.h"
#include "game/level_objects/Plant.h"
#include "game/level_objects/Quest.h"
#include "game/level_objects/WeaponDestroyable.h"
#include "platform/events/EventBus.h"
#include "tests/game/level_objects/LevelObjectsFixture.h"
#include "tests/game/level_objects/TrapFixture.h"

namespace game {
namespace {

using engine::Vec2;
using game::testing::AlphaOf;
using game::testing::CountRoots;
using game::testing::MakeTrap;
using game::testing::SetAlpha;

// Single-player traps from their templates, on one engine.
class TrapTest : public game::testing::LevelObjectsTest {
 protected:
  void SetUp() override {
    LevelObjectsTest::SetUp();
    game::testing::InstallTrapContent(engine);
  }

  engine::GameObject* Trap(std::string_view id, Vec2 position) {
    engine::GameObject* trap = MakeTrap(engine, id, position);
    EXPECT_NE(trap, nullptr) << id << (errors.empty() ? "" : ": " + errors.back());
    return trap;
  }
  // A ninja that floats where it is put.
  Ninja* FloatingNinja(Vec2 position) {
    Ninja* ninja = MakeNinja(position);
    ninja->Body()->SetGravityScale(0.0f);
    return ninja;
  }
  Bow* MakeBow(Vec2 position, float xScale) {
    engine::GameObject* object = Trap("Bow", position);
    object->transform().SetLocalScale({xScale, 1.0f});
    return object->GetComponent<Bow>();
  }
  // The arrows a bow's pool has handed out and that are flying now.
  static std::vector<Arrow*> Flying(engine::Engine& in) {
    std::vector<Arrow*> flying;
    for (engine::GameObject* root : in.RootObjects()) {
      Arrow* arrow = root->GetComponent<Arrow>();
      if (arrow != nullptr && root->ActiveSelf()) flying.push_back(arrow);
    }
    return flying;
  }

  int blinds = 0;
  platform::EventSubscription blindCounter{GameEvent::MULTI_BLIND, [this] { ++blinds; }};
};

TEST_F(TrapTest, PreviewsNeverAct) {
  engine::GameObject* bow = Trap("Bow", {0.0f, 2.0f});
  engine::GameObject* light = Trap("Light", {10.0f, 2.0f});
  SetAlpha(*bow, 0.7f);
  SetAlpha(*light, 0.7f);
  FloatingNinja({10.0f, 2.0f});  // inside the lamp from the first step
  StepSeconds(4.0f);
  EXPECT_TRUE(Flying(engine).empty());
  EXPECT_EQ(bow->GetComponent<ArrowPool>()->Size(), 0u);  // no arrow was ever made
  EXPECT_EQ(blinds, 0);
  EXPECT_FLOAT_EQ(AlphaOf(*light), 0.7f);
  EXPECT_EQ(light->Layer(), game::testing::LayerOf(GameLayers::TRAP));
}

// Outside rooms the bomb's calls run on its only copy: a story stage's bomb goes off.
TEST_F(TrapTest, ASinglePlayerBombExplodesAndAKunaiGreysIt) {
  Trap("Bomb", {0.0f, 0.0f});
  engine::GameObject* greyed = Trap("Bomb", {20.0f, 0.0f});
  Ninja* near = FloatingNinja({1.2f, 0.0f});  // in the blast, outside the trigger
  Step(3);
  EXPECT_FALSE(near->IsStunned());
  FloatingNinja({0.0f, 0.3f});
  Step(3);
  EXPECT_TRUE(near->IsStunned());
  EXPECT_GT(near->Body()->Velocity().x, 1.0f) << "pushed away from the bomb";

  MakeKunai(engine, {18.0f, 0.0f}, {8.0f, 0.0f}, false);
  Step(20);
  EXPECT_FLOAT_EQ(AlphaOf(*greyed), 0.5f);
}

TEST_F(TrapTest, ABowShootsEveryThreeSecondsTheWayItFaces) {
  MakeBow({0.0f, 2.0f}, -1.0f);
  Step();
  std::vector<Arrow*> flying = Flying(engine);
  ASSERT_EQ(flying.size(), 1u);  // the first arrow leaves at once
  const float start = flying[0]->transform().Position().x;
  EXPECT_FLOAT_EQ(flying[0]->transform().Position().y, 2.0f + Bow::offsetY);
  StepSeconds(1.0f);
  EXPECT_NEAR(flying[0]->transform().Position().x - start, -3.0f, 0.1f);
  EXPECT_LT(flying[0]->transform().LocalScale().x, 0.0f);
  EXPECT_FLOAT_EQ(flying[0]->body->Velocity().y, 0.0f);  // level, without gravity
  StepSeconds(2.1f);
  EXPECT_EQ(Flying(engine).size(), 2u);
}

TEST_F(TrapTest, ArrowsPassTheirOwnBowAndShieldsAndGoBackToThePoolOnAnythingElse) {
  game::testing::ObserverLog log;
  // Row 1: through a shield into a wall.
  Bow* shielded = MakeBow({0.0f, 2.0f}, 1.0f);
  Box("Shield", {1.5f, 2.0f}, {0.5f, 2.0f}, GameLayers::DEFAULT, true)->AddComponent<KunaiShield>();
  Box("Wall", {3.5f, 2.0f}, {0.5f, 2.0f}, GameLayers::WALL);
  // Row 2: into another bow, whose pool is not the arrow's.
  Bow* behind = MakeBow({0.0f, 6.0f}, 1.0f);
  MakeBow({2.0f, 6.0f}, -1.0f)->timer = 100.0f;  // never shoots; its back area is beyond it
  // Row 3: into a ninja.
  Bow* atNinja = MakeBow({0.0f, 10.0f}, 1.0f);
  Ninja* ninja = FloatingNinja({2.0f, 10.0f});

  StepSeconds(0.6f);                     // past the shield, short of the wall
  EXPECT_EQ(Flying(engine).size(), 1u);  // the second row's met the other bow, the third the ninja
  EXPECT_EQ(behind->arrowPool->Size(), 1u);
  EXPECT_EQ(shielded->arrowPool->Size(), 0u);
  EXPECT_EQ(log.failures, (std::vector<Ninja*>{ninja}));
  EXPECT_EQ(atNinja->arrowPool->Size(), 1u);

  StepSeconds(0.6f);
  EXPECT_EQ(shielded->arrowPool->Size(), 1u);  // stopped by the wall
  EXPECT_TRUE(Flying(engine).empty());
  EXPECT_EQ(log.failures.size(), 1u);
}

TEST_F(TrapTest, APlantsHeadKillsItAndItsBodyFailsTheNinja) {
  game::testing::ObserverLog log;
  Box("Ground", {0.0f, 0.0f}, {40.0f, 1.0f}, GameLayers::WALL);
  engine::Ref<engine::GameObject> stomped = Trap("Plant", {0.0f, 1.25f});
  engine::Ref<engine::GameObject> bitten = Trap("Plant", {10.0f, 1.25f});
  engine::Ref<engine::GameObject> shot = Trap("Plant", {20.0f, 1.25f});
  Ninja* jumper = MakeNinja({0.0f, 2.6f});   // drops onto the head
  Ninja* walker = MakeNinja({9.55f, 1.0f});  // against the body
  MakeKunai({19.0f, 1.2f}, {8.0f, 0.0f}, false);
  Step(25);
  EXPECT_EQ(log.failures, (std::vector<Ninja*>{walker}));
  EXPECT_TRUE(bitten && bitten->GetComponentInChildren<engine::Collider2D>() != nullptr);
  for (engine::Ref<engine::GameObject>* dead : {&stomped, &shot}) {
    ASSERT_TRUE(*dead);
    EXPECT_EQ((*dead)->GetComponentInChildren<engine::Collider2D>(true), nullptr);  // colliders gone at once
    EXPECT_LT(AlphaOf(**dead), 1.0f);                                               // fading
  }
  EXPECT_EQ(CountRoots(engine, "Gas"), 0);

  StepSeconds(1.0f);  // the fade from alpha 1 takes a second: each leaves its gas and goes
  EXPECT_FALSE(stomped);
  EXPECT_FALSE(shot);
  EXPECT_TRUE(bitten);
  EXPECT_EQ(CountRoots(engine, "Gas"), 2);
  // The jumper fell into the first gas, a deadly cloud.
  EXPECT_NE(std::find(log.failures.begin(), log.failures.end(), jumper), log.failures.end());
  StepSeconds(1.5f);
  EXPECT_EQ(CountRoots(engine, "Gas"), 0);
}

TEST_F(TrapTest, DestroyableReportsItsQuestWithTheAttackerOfTheLastHit) {
  game::testing::ObserverLog log;
  engine::Ref<engine::GameObject> target = Box("Target", {0.0f, 0.0f}, {1.0f, 1.0f}, GameLayers::DEFAULT, true);
  target->SetActive(false);  // fields first, as data sets them before Awake
  target->AddComponent<Destroyable>()->Energy = 3;
  target->AddComponent<Quest>()->Id = 4;
  target->AddComponent<WeaponDestroyable>();
  engine::GameObject* barObject = engine.CreateObject("EnergyBar", &target->transform());
  auto* bar = barObject->AddComponent<EnergyBar>();
  bar->Bar = barObject->AddComponent<engine::Image>();
  target->SetActive(true);
  const float fills[] = {2.0f / 3.0f, 1.0f / 3.0f};
  int hits = 0;
  for (const char* attacker : {"ann", "ben", "cat"}) {
    EXPECT_TRUE(target);
    EXPECT_TRUE(log.quests.empty());
    MakeKunai({-2.0f, 0.0f}, {8.0f, 0.0f}, false, attacker);
    Step(20);
    if (hits < 2) {
      EXPECT_FLOAT_EQ(bar->Bar->fillAmount, fills[hits]) << attacker;
    }
    ++hits;
  }
  EXPECT_FALSE(target);
  EXPECT_EQ(log.quests, (std::vector<std::pair<int, Achiever>>{{4, "cat"}}));
}

TEST_F(TrapTest, DestroyableRefusesAnEnergyOutsideAByte) {
  for (int energy : {0, -1, 256}) {
    engine::GameObject* object = engine.CreateObject("Crate");
    object->SetActive(false);
    object->AddComponent<Destroyable>()->Energy = energy;
    object->SetActive(true);
    EXPECT_EQ(object->GetComponent<Destroyable>()->Energy, 1) << energy;
    EXPECT_EQ(object->GetComponent<Destroyable>()->MaxEnergy(), 1) << energy;
  }
  EXPECT_EQ(ErrorsContaining("field 'Energy' must be 1 to 255"), 3u);
}

TEST_F(TrapTest, ANinjaStunnedBehindABowBreaksItOnlyWhenTheStunIsLong) {
  struct Case {
    float stun;
    bool breaks;
  };
  for (const Case& c : {Case{0.3f, false}, Case{1.0f, true}}) {
    Bow* bow = MakeBow({0.0f, 2.0f}, 1.0f);
    engine::Ref<engine::GameObject> object = &bow->gameObject();
    Ninja* ninja = FloatingNinja({-1.0f, 2.0f});
    Step(2);
    ninja->Stun(c.stun);
    Step(3);
    EXPECT_EQ(!object, c.breaks) << c.stun;
    engine::Destroy(&ninja->gameObject());
    if (object) engine::Destroy(object.Get());
    Step();
  }
}

TEST_F(TrapTest, ACloudHoldsANinjaUp) {
  Trap("Cloud", {0.0f, 2.0f});
  Ninja* ninja = MakeNinja({0.0f, 3.0f});
  StepSeconds(1.0f);
  EXPECT_NEAR(ninja->transform().Position().y, 2.0f + 0.1f + 0.5f, 0.05f);  // on the cloud's top
}

TEST_F(TrapTest, ALightBlindsOnceAndComesBackOnAfterItsCoolTime) {
  engine::GameObject* light = Trap("Light", {0.0f, 2.0f});
  FloatingNinja({0.0f, 2.0f});
  Step(2);
  EXPECT_EQ(blinds, 1);
  EXPECT_FLOAT_EQ(AlphaOf(*light), 0.5f);
  EXPECT_EQ(light->Layer(), game::testing::LayerOf(GameLayers::IGNORE));
  EXPECT_EQ(light->GetComponent<engine::SpriteRenderer>()->spritePath, ResourcePaths::LIGHT_OFF_SPRITE);
  StepSeconds(4.8f);
  EXPECT_EQ(blinds, 1);
  StepSeconds(0.4f);  // back on with the ninja still there: it fires again at once
  EXPECT_EQ(blinds, 2);
  EXPECT_FLOAT_EQ(AlphaOf(*light), 0.5f);
}

}  // namespace
}  // namespace game
