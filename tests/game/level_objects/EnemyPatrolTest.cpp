#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level_objects/Sword.h"
#include "game/level_objects/Wandering.h"
#include "tests/game/level_objects/EnemyFixture.h"

namespace game {
namespace {

using engine::Vec2;

class EnemyPatrolTest : public game::testing::EnemyTest {};

// Velocity (2, 0) between x = -3 and 3: right until x passes 3, then left at 2 units per
// second until x passes -3, then right again. The sprite mirrors only with flipX; the
// particles follow the direction either way.
TEST_F(EnemyPatrolTest, WalksToEachEndAndTurnsFacingFollowingFlipX) {
  for (const bool flip : {false, true}) {
    SCOPED_TRACE(flip ? "flipX on" : "flipX off");
    engine::GameObject* object = Enemy("Wandering", {0.0f, 0.0f});
    ASSERT_NE(object, nullptr);
    auto* wandering = object->GetComponent<Wandering>();
    wandering->LeftEnd = {-3.0f, 0.0f};
    wandering->RightEnd = {3.0f, 5.0f};  // only x counts
    wandering->Velocity = {2.0f, 0.0f};
    wandering->flipX = flip;
    Step();

    float previous = wandering->body->Position().x;
    float maxX = previous, minX = previous;
    int turns = 0;
    float heading = 1.0f;
    for (int i = 0; i < 400; ++i) {
      Step();
      const float x = wandering->body->Position().x;
      const float moved = x - previous;
      previous = x;
      EXPECT_NEAR(std::fabs(moved), 2.0f * FRAME, 1e-4f) << "step " << i;
      if (moved * heading < 0.0f) {
        ++turns;
        heading = -heading;
      }
      maxX = std::max(maxX, x);
      minX = std::min(minX, x);
      const bool left = wandering->Velocity.x < 0.0f;
      EXPECT_EQ(wandering->ParticleFlipped(), left) << "step " << i;
      EXPECT_FLOAT_EQ(object->transform().LocalScale().x, flip && left ? -1.0f : 1.0f) << "step " << i;
      EXPECT_FLOAT_EQ(object->transform().Position().y, 0.0f);
    }
    // 400 steps of 0.04: out to 3 (75 steps), back past -3 (150), out past 3 again (150).
    EXPECT_EQ(turns, 3);
    EXPECT_GT(maxX, 3.0f);
    EXPECT_LE(maxX, 3.0f + 2 * 0.04f + 1e-4f);
    EXPECT_LT(minX, -3.0f);
    EXPECT_GE(minX, -3.0f - 2 * 0.04f - 1e-4f);
    engine::Destroy(object);
    Step();
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Outside rooms a scene copy stays and walks: its network view is not networked there.
TEST_F(EnemyPatrolTest, ASceneCopyOutsideRoomsStaysAndWalks) {
  engine::Ref<engine::GameObject> object = Enemy("Wandering", {0.0f, 0.0f});
  Step(10);
  ASSERT_TRUE(object);
  EXPECT_NEAR(object->transform().Position().x, 10 * FRAME, 0.021f);
}

// Placed in a map, an enemy takes its patrol from the object's properties.
TEST_F(EnemyPatrolTest, AMapPlacedEnemyPatrolsBetweenTheEndsTheMapGives) {
  engine::GameObject* map = engine.Instantiate("EnemyPatrol");
  ASSERT_NE(map, nullptr) << (errors.empty() ? "" : errors.back());
  engine::Transform* walker = map->transform().Find("Enemies/Walker");
  ASSERT_NE(walker, nullptr);
  auto* wandering = walker->gameObject().GetComponent<Wandering>();
  ASSERT_NE(wandering, nullptr);
  EXPECT_FALSE(wandering->flipX);
  float minX = 100.0f, maxX = -100.0f;
  for (int i = 0; i < 200; ++i) {  // 4 s at 3 units per second: both ends of 8 to 12
    Step();
    minX = std::min(minX, wandering->body->Position().x);
    maxX = std::max(maxX, wandering->body->Position().x);
  }
  EXPECT_LT(minX, 8.0f);
  EXPECT_GE(minX, 8.0f - 2 * 0.06f);
  EXPECT_GT(maxX, 12.0f);
  EXPECT_LE(maxX, 12.0f + 2 * 0.06f);
  EXPECT_FLOAT_EQ(walker->LocalScale().x, 1.0f);             // flipX off in the map
  EXPECT_TRUE(game::testing::AllOf<Sword>(engine).empty());  // the map stopped its thrower
  EXPECT_EQ(EnemyErrors(), 0u);
}

}  // namespace
}  // namespace game
