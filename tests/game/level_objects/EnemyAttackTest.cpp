#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameLayers.h"
#include "game/level_objects/AttackEnemy.h"
#include "game/level_objects/Sword.h"
#include "tests/game/level_objects/EnemyFixture.h"

namespace game {
namespace {

using engine::Vec2;
using game::testing::AllOf;

class EnemyAttackTest : public game::testing::EnemyTest {
 protected:
  // The thrower template at `position`, waiting for Attack() only.
  AttackEnemy* Thrower(Vec2 position, bool facingRight) {
    engine::GameObject* object = Enemy("SwordThrower", position);
    if (object == nullptr) return nullptr;
    object->GetComponent<engine::SpriteRenderer>()->flipX = facingRight;
    auto* thrower = object->GetComponent<AttackEnemy>();
    thrower->isStopped = true;
    Step();  // it starts: its half width is known
    return thrower;
  }
  std::vector<Sword*> Swords() { return AllOf<Sword>(engine); }
};

// A thrower facing right (sprite flipped) throws from its right side, the sword flying right
// and drawn mirrored; facing left the other way round.
TEST_F(EnemyAttackTest, SwordsLeaveFromTheSideItFacesAndFlyThatWay) {
  struct Case {
    bool facingRight;
    float direction;
  };
  for (const Case& c : {Case{true, 1.0f}, Case{false, -1.0f}}) {
    SCOPED_TRACE(c.facingRight ? "facing right" : "facing left");
    AttackEnemy* thrower = Thrower({0.0f, 5.0f}, c.facingRight);
    ASSERT_NE(thrower, nullptr);
    EXPECT_NEAR(thrower->halfWidth, 0.3f, 0.011f);  // the physics bounds carry a thin skin
    thrower->Attack();
    std::vector<Sword*> swords = Swords();
    ASSERT_EQ(swords.size(), 1u);
    Sword* sword = swords[0];
    EXPECT_FLOAT_EQ(sword->transform().Position().x, c.direction * thrower->halfWidth);
    EXPECT_FLOAT_EQ(sword->Velocity, c.direction * thrower->Velocity);
    EXPECT_FLOAT_EQ(sword->transform().LocalScale().x, -c.direction);
    Step(25);  // 0.5 s
    EXPECT_NEAR(sword->transform().Position().x, c.direction * (0.3f + 0.5f * thrower->Velocity), 0.1f);
    EXPECT_NEAR(sword->transform().Position().y, 5.0f, 1e-3f);  // no gravity, level flight
    engine::Destroy(&sword->gameObject());
    engine::Destroy(&thrower->gameObject());
    Step();
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(EnemyAttackTest, TheFirstAttackComesAfterTwoSecondsThenARandomPauseAndNeverWhileStopped) {
  engine::GameObject* object = Enemy("SwordThrower", {0.0f, 5.0f});
  ASSERT_NE(object, nullptr);
  auto* thrower = object->GetComponent<AttackEnemy>();
  engine::GameObject* stoppedObject = Enemy("SwordThrower", {0.0f, -5.0f});
  ASSERT_NE(stoppedObject, nullptr);
  stoppedObject->GetComponent<AttackEnemy>()->isStopped = true;

  Step(98);  // 1.96 s
  EXPECT_TRUE(Swords().empty());
  Step(4);
  ASSERT_EQ(Swords().size(), 1u);
  EXPECT_GE(thrower->timer, thrower->randomMin - 0.1f);
  EXPECT_LE(thrower->timer, thrower->randomMax);
  Step(250);  // 5 s more: at least one and at most three more pauses of 1.5 to 3 s
  std::size_t thrown = 0;
  for (Sword* sword : Swords()) thrown += sword->transform().Position().y > 0.0f ? 1 : 0;
  EXPECT_GE(thrown, 2u);
  EXPECT_LE(thrown, 4u);
  EXPECT_EQ(Swords().size(), thrown);  // the stopped one threw nothing
}

TEST_F(EnemyAttackTest, AProjectileWithoutASwordIsRefusedWithAnError) {
  AttackEnemy* thrower = Thrower({0.0f, 0.0f}, true);
  ASSERT_NE(thrower, nullptr);
  thrower->Weapon = "Enemies/Thief";
  thrower->Attack();
  Step();
  EXPECT_TRUE(AllOf<Sword>(engine).empty());
  EXPECT_EQ(ErrorsContaining("has no Sword"), 1u);
  EXPECT_GE(thrower->timer, thrower->randomMin);  // the next pause is drawn anyway
}

// What a sword flying right meets decides its fate.
TEST_F(EnemyAttackTest, ASwordPassesEnemiesAndGoesOnAnythingElseFailingOnlyForANinja) {
  struct Case {
    std::string_view what;
    bool removed;
    bool fails;
  };
  for (const Case& c : {Case{"enemy", false, false}, Case{"wall", true, false}, Case{"ninja", true, true},
                        Case{"kunai", true, false}}) {
    SCOPED_TRACE(std::string(c.what));
    game::testing::ObserverLog log;
    engine::Ref<engine::GameObject> target;
    if (c.what == "enemy") target = Box("Other", {2.0f, 0.0f}, {0.5f, 0.5f}, GameLayers::ENEMY);
    if (c.what == "wall") target = Box("Wall", {2.0f, 0.0f}, {0.5f, 2.0f}, GameLayers::WALL);
    if (c.what == "ninja") {
      Ninja* ninja = MakeNinja({2.0f, 0.0f});
      ninja->Body()->SetGravityScale(0.0f);
      target = &ninja->gameObject();
    }
    if (c.what == "kunai") target = &MakeKunai({3.0f, 0.0f}, {-4.0f, 0.0f}, false)->gameObject();
    engine::Ref<engine::GameObject> object = Enemy("Sword", {0.0f, 0.0f});
    ASSERT_TRUE(object);
    object->GetComponent<Sword>()->Velocity = 4.0f;
    Step(40);  // 0.8 s: far past the target at 2
    EXPECT_EQ(!object || object->IsDestroying(), c.removed);
    if (!c.removed) {
      EXPECT_GT(object->transform().Position().x, 2.5f);
    }
    ASSERT_EQ(log.failures.size(), c.fails ? 1u : 0u);
    if (c.fails) {
      EXPECT_EQ(log.failures[0], nullptr);  // no ninja named: single-player listeners only
    }
    if (object) engine::Destroy(object.Get());
    if (target) engine::Destroy(target.Get());
    Step();
  }
  EXPECT_EQ(EnemyErrors(), 0u);
}

}  // namespace
}  // namespace game
