/*
 * Tests the boss template: which contacts count as hits, and how its dissolve moves over time.
 * Hits are read from an ObserverLog as quest reports and the dissolve from the sprite's material,
 * after a set number of 0.02 s steps.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level_objects/AttackEnemy.h"
#include "game/level_objects/Boss.h"
#include "game/level_objects/DissolveEffect.h"
#include "game/level_objects/Quest.h"
#include "game/level_objects/Sword.h"
#include "tests/game/level_objects/EnemyFixture.h"

namespace game {
namespace {

using engine::Vec2;

class EnemyBossTest : public game::testing::EnemyTest {};

TEST_F(EnemyBossTest, AWeaponEnteringTheBossIsRemovedAndReportsTheBossQuestWithItsThrower) {
  struct Case {
    std::string owner;
    Achiever expected;
  };
  engine::GameObject* boss = Enemy("Boss", {0.0f, 0.0f});
  ASSERT_NE(boss, nullptr);
  boss->GetComponent<Quest>()->Id = 7;
  for (const Case& c : {Case{"alice", std::string("alice")}, Case{"", std::nullopt}}) {
    SCOPED_TRACE(c.owner);
    game::testing::ObserverLog log;
    // Held through a Ref because the hit destroys the kunai during the steps below, where a raw
    // pointer could dangle. It needs 2 / 8 = 0.25 s to the boss's centre, within the 20 steps (0.4
    // s).
    engine::Ref<engine::GameObject> kunai = &MakeKunai({-2.0f, 0.0f}, {8.0f, 0.0f}, false, c.owner)->gameObject();
    Step(20);
    ASSERT_EQ(log.quests.size(), 1u);
    EXPECT_EQ(log.quests[0].first, 7);
    EXPECT_EQ(log.quests[0].second, c.expected);
    EXPECT_TRUE(!kunai || kunai->IsDestroying());
    Step();
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(EnemyBossTest, ThrownSwordsAndNinjasDoNotHitTheBoss) {
  game::testing::ObserverLog log;
  engine::GameObject* boss = Enemy("Boss", {0.0f, 0.0f});
  ASSERT_NE(boss, nullptr);
  auto* thrower = boss->GetComponent<AttackEnemy>();
  EXPECT_TRUE(thrower->isStopped);
  // The thrower learns its half width when it starts, and Attack() places the sword by it, so one
  // step runs first.
  Step();
  thrower->Attack();  // the sword starts inside the boss
  Ninja* ninja = MakeNinja({0.0f, 0.0f});
  // Without gravity the ninja does not fall out of the boss during the steps.
  ninja->Body()->SetGravityScale(0.0f);
  Step(10);
  EXPECT_TRUE(log.quests.empty());
  EXPECT_EQ(game::testing::AllOf<Sword>(engine).size(), 1u);
}

TEST_F(EnemyBossTest, TheDissolveTakesOneSecondEachWayAndHideIsImmediate) {
  engine::GameObject* boss = Enemy("Boss", {0.0f, 0.0f});
  ASSERT_NE(boss, nullptr);
  auto* dissolve = boss->GetComponent<DissolveEffect>();
  const engine::Material& material = boss->GetComponent<engine::SpriteRenderer>()->material;
  // -1 lies outside the 0 to 1 range, so a fallback reading would fail the checks.
  auto amount = [&] { return material.GetFloat(engine::Material::DISSOLVE_AMOUNT, -1.0f); };
  EXPECT_FLOAT_EQ(amount(), 1.0f);  // it starts hidden
  // The amount falls by 1 per second: 25 steps take it from 1 to 0.5, and the next 30 would pass 0
  // but stop there.
  Step(25);
  EXPECT_NEAR(amount(), 0.5f, 0.03f);
  Step(30);
  EXPECT_FLOAT_EQ(amount(), 0.0f);  // fully shown, and it stays there
  dissolve->isDissolving = true;
  Step(25);
  EXPECT_NEAR(amount(), 0.5f, 0.03f);
  dissolve->isDissolving = false;
  Step(5);
  dissolve->Hide();
  EXPECT_FLOAT_EQ(amount(), 1.0f);
  EXPECT_FLOAT_EQ(dissolve->dissolveAmout, 1.0f);
  // Another 0.2 s of dissolving from 1 would give 1.2 without an upper limit.
  dissolve->isDissolving = true;
  Step(10);
  EXPECT_FLOAT_EQ(amount(), 1.0f);  // never past fully dissolved
}

}  // namespace
}  // namespace game
