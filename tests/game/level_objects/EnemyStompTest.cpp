/*
 * Checks how enemies react to a ninja and to being pushed, using templates spawned into a locally
 * stepped engine. The two thief tests share a floor built in SetUp, let the thief settle for ten
 * steps, then bring a ninja in from above or from the side and read the thief's energy and the
 * logged failures. The elder test works in mid-air, well above the floor, and looks only at the
 * body's motion.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level_objects/Destroyable.h"
#include "game/level_objects/Elder.h"
#include "game/level_objects/Thief.h"
#include "tests/game/level_objects/EnemyFixture.h"

namespace game {
namespace {

using engine::Vec2;

// A thief standing on a floor whose top is y = 0.5.
class EnemyStompTest : public game::testing::EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    Box("Floor", {0.0f, 0.0f}, {20.0f, 1.0f});
  }
  engine::GameObject* StandingThief(int energy) {
    engine::GameObject* thief = Enemy("Thief", {0.0f, 0.87f});
    if (thief != nullptr) thief->GetComponent<Destroyable>()->Energy = energy;
    Step(10);
    return thief;
  }
};

TEST_F(EnemyStompTest, ANinjaLandingOnTheHeadTakesOneEnergyAndTheLastHitRemovesTheThief) {
  // Energy 2 must drop to 1 and leave the thief alive; energy 1 is used up by the same landing, so
  // the object must go.
  for (const int energy : {2, 1}) {
    SCOPED_TRACE(energy);
    game::testing::ObserverLog log;
    // The thief may be deleted during Step, so it is held by a Ref that can be tested afterwards.
    engine::Ref<engine::GameObject> thief = StandingThief(energy);
    ASSERT_TRUE(thief);
    Ninja* ninja = MakeNinja({0.0f, 2.4f});  // falls onto the head
    Step(40);
    EXPECT_TRUE(log.failures.empty());
    if (energy == 1) {
      EXPECT_TRUE(!thief || thief->IsDestroying());
    } else {
      ASSERT_TRUE(thief);
      EXPECT_EQ(thief->GetComponent<Destroyable>()->Energy, 1);
    }
    engine::Destroy(&ninja->gameObject());
    if (thief) engine::Destroy(thief.Get());
    Step();
  }
  EXPECT_EQ(EnemyErrors(), 0u);
}

TEST_F(EnemyStompTest, ANinjaRunningIntoTheBodyFailsAndTheThiefKeepsItsEnergy) {
  game::testing::ObserverLog log;
  engine::Ref<engine::GameObject> thief = StandingThief(1);
  ASSERT_TRUE(thief);
  Ninja* ninja = MakeNinja({-1.0f, 1.02f});
  // Without gravity the ninja keeps its height and meets the thief's side instead of landing; at 4
  // units per second, 30 steps of 0.02 s would cover 2.4 units, more than the 1 unit between them.
  ninja->Body()->SetGravityScale(0.0f);
  ninja->Body()->SetVelocity({4.0f, 0.0f});
  Step(30);
  ASSERT_FALSE(log.failures.empty());
  EXPECT_EQ(log.failures[0], ninja);
  ASSERT_TRUE(thief);
  EXPECT_FALSE(thief->IsDestroying());
  EXPECT_EQ(thief->GetComponent<Destroyable>()->Energy, 1);
}

TEST_F(EnemyStompTest, AnElderTakesItsWalkingVelocityAtEveryPhysicsStep) {
  engine::GameObject* elder = Enemy("Elder", {0.0f, 10.0f});  // in the air: nothing rubs it
  ASSERT_NE(elder, nullptr);
  auto* body = elder->GetComponent<engine::Rigidbody2D>();
  Step(5);
  body->SetVelocity({-3.0f, 2.0f});  // a shove between two steps
  // One step must bring x back to the walking value, so the shove to -3 is overwritten, not
  // blended in.
  Step(1);
  EXPECT_FLOAT_EQ(body->Velocity().x, Elder::WALK_VELOCITY.x);
  const float x = elder->transform().Position().x;
  Step(50);
  EXPECT_NEAR(elder->transform().Position().x - x, 50 * FRAME * Elder::WALK_VELOCITY.x, 1e-3f);
  EXPECT_LT(elder->transform().Position().y, 10.0f - 50 * FRAME * 0.5f);  // pressed down, and falling
}

}  // namespace
}  // namespace game
