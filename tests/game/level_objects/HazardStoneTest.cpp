/*
 * Drops stones onto floors, enemies, ledges, ninjas and kunais, and checks when each stone is
 * removed, whom it fails and where it goes afterwards. The fixture lays a floor, makes one
 * StonePool and subscribes a log, so a test drops a stone through the pool, steps the engine and
 * reads the stone's active state, the pool's size and the logged failures. Further tests cover
 * stones that have no pool and the timer of SpawnStone, which drops stones through a StonePool of
 * its own. Time passes only through Step, at 50 frames a second.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level_objects/DroppedStone.h"
#include "game/level_objects/SpawnStone.h"
#include "game/level_objects/StonePool.h"
#include "tests/game/level_objects/HazardFixture.h"

namespace game {
namespace {

using engine::Vec2;

class HazardStoneTest : public game::testing::HazardTest {
 protected:
  void SetUp() override {
    HazardTest::SetUp();
    Box("Floor", {0.0f, 0.5f}, {20.0f, 1.0f});  // the walking surface is y = 1
    pool = engine.CreateObject("Pool")->AddComponent<StonePool>();
    reports.emplace();  // after the observers were emptied
  }

  // A helper that returns a value cannot use ASSERT, so a failed drop is recorded here and comes
  // back as nullptr; callers assert on that before they touch the stone.
  DroppedStone* Drop(Vec2 at) {
    engine::GameObject* object = pool->InitStone({at.x, at.y, 0.0f});
    EXPECT_NE(object, nullptr);
    return object != nullptr ? object->GetComponent<DroppedStone>() : nullptr;
  }

  StonePool* pool = nullptr;
  // Optional because the log subscribes in its constructor, which has to wait for SetUp rather
  // than run with the fixture's own construction.
  std::optional<game::testing::ObserverLog> reports;
};

// A stone dropped at x = 0 from 6 units onto what stands below it.
TEST_F(HazardStoneTest, AFallingStonePassesEnemiesAndReturnsToItsPoolAtTheGroundOrANinja) {
  struct Case {
    const char* below;
    bool ninja;
    std::string_view layer;
  };
  for (const Case c : {Case{"the ground", false, GameLayers::DEFAULT}, Case{"an enemy", false, GameLayers::ENEMY},
                       Case{"a ledge", false, GameLayers::WALL}, Case{"a ninja", true, GameLayers::PLAYER}}) {
    SCOPED_TRACE(c.below);
    engine::GameObject* obstacle = nullptr;
    Ninja* ninja = nullptr;
    if (c.ninja) {
      ninja = MakeNinja({0.0f, 1.5f});
      obstacle = &ninja->gameObject();
    } else if (std::string_view(c.below) != "the ground") {
      // The box spans y = 2.75 to 3.25, well above the 2.0 that later tells a stone stopped here
      // from one that fell through.
      obstacle = Box("Obstacle", {0.0f, 3.0f}, {2.0f, 0.5f}, c.layer);
    }
    Step(25);  // the ninja settles on the floor
    // The log is shared by all four cases, so whatever was reported earlier or while the ninja
    // settled must not count for this drop.
    reports->failures.clear();
    DroppedStone* stone = Drop({0.0f, 6.0f});
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->Pool.Get(), pool);

    float lowestActive = 6.0f;
    // At most 2 seconds; the loop ends as soon as the stone is switched off.
    for (int frame = 0; frame < 100 && stone->gameObject().ActiveSelf(); ++frame) {
      Step();
      // Read only while the stone is active, so it keeps the height after the last step the stone
      // survived.
      if (stone->gameObject().ActiveSelf()) lowestActive = stone->GetComponent<engine::Rigidbody2D>()->Position().y;
    }
    EXPECT_FALSE(stone->gameObject().ActiveSelf());
    // Still 1 in the later cases: each drop takes the stored stone out and its removal puts it
    // back, so the pool does not grow.
    EXPECT_EQ(pool->Size(), 1u);
    EXPECT_TRUE(stone->IsRemoved());
    if (c.layer == GameLayers::ENEMY || !obstacle) {
      EXPECT_LT(lowestActive, 2.0f) << "it falls through to the ground";
    } else {
      // A settled ninja is 1 unit tall on the floor at y = 1, so its head is at 2.0 and a stone
      // meeting it is still higher than that.
      EXPECT_GT(lowestActive, 2.0f) << "it goes on the first thing it meets";
    }
    EXPECT_EQ(reports->failures, c.ninja ? std::vector<Ninja*>{ninja} : std::vector<Ninja*>{});
    // Every case drops at x = 0, so an obstacle left behind would catch the next case's stone.
    if (obstacle != nullptr) engine.Destroy(obstacle);
    Step();
  }
}

TEST_F(HazardStoneTest, APooledStoneIsDroppedAgainUnturnedStillAndDeadly) {
  DroppedStone* stone = Drop({0.0f, 3.0f});
  ASSERT_NE(stone, nullptr);
  engine::Rigidbody2D* body = stone->GetComponent<engine::Rigidbody2D>();
  // Spin it before it is pooled, so that the zero rotation and angular velocity checked after the
  // second drop show a real reset.
  body->SetAngularVelocity(300.0f);
  Step(40);
  ASSERT_FALSE(stone->gameObject().ActiveSelf());

  Ninja* ninja = MakeNinja({4.0f, 1.5f});
  Step(25);
  reports->failures.clear();
  EXPECT_EQ(Drop({4.0f, 5.0f}), stone);  // the same instance, from the pool
  EXPECT_EQ(pool->Size(), 0u);
  EXPECT_TRUE(stone->gameObject().ActiveSelf());
  EXPECT_FALSE(stone->IsRemoved());
  // No step has run since the drop, so these values are exactly what InitStone left on the body.
  EXPECT_EQ(body->Position(), (Vec2{4.0f, 5.0f}));
  EXPECT_EQ(body->Rotation(), 0.0f);
  EXPECT_EQ(body->Velocity(), (Vec2{}));
  EXPECT_EQ(body->AngularVelocity(), 0.0f);
  Step(60);
  // Exactly one failure shows that the removed state was cleared and that the second landing
  // counts once.
  EXPECT_EQ(reports->failures, std::vector<Ninja*>{ninja});
  EXPECT_FALSE(stone->gameObject().ActiveSelf());
}

TEST_F(HazardStoneTest, AKunaiThrownIntoAFallingStoneRemovesIt) {
  DroppedStone* stone = Drop({0.0f, 4.0f});
  ASSERT_NE(stone, nullptr);
  // The kunai starts 1.5 units to the left at the stone's height and flies level without gravity,
  // so it has to arrive before the stone has dropped far; the loop allows 15 frames, 0.3 seconds.
  MakeKunai({-1.5f, 4.0f}, {Weapon::Velocity, 0.0f}, false);
  for (int frame = 0; frame < 15 && stone->gameObject().ActiveSelf(); ++frame) Step();
  EXPECT_FALSE(stone->gameObject().ActiveSelf());
  EXPECT_GT(stone->GetComponent<engine::Rigidbody2D>()->Position().y, 3.0f) << "removed in the air";
  EXPECT_EQ(pool->Size(), 1u);
  EXPECT_TRUE(reports->failures.empty());
}

// Without a pool (a networked stone) the removal is one hit with no attacker on its own
// Hittable, once, even when it meets two things in one step.
TEST_F(HazardStoneTest, AStoneWithoutAPoolHitsItsOwnHittableOnceOrSaysItCannot) {
  // Instantiated directly instead of through InitStone, so no pool is set on it.
  engine::GameObject* floorStone = engine.Instantiate("Enemies/PooledStone", {-3.0f, 1.0f, 0.0f});
  ASSERT_NE(floorStone, nullptr);
  auto* hits = floorStone->AddComponent<game::testing::HitCounter>();
  Box("Step", {-3.0f, 1.1f}, {0.4f, 0.2f});  // the stone overlaps the floor and this at once
  Step(2);
  EXPECT_EQ(hits->hits, std::vector<Achiever>{std::nullopt});
  EXPECT_TRUE(floorStone->GetComponent<DroppedStone>()->IsRemoved());

  // A Ref turns false once its object is destroyed, which a raw pointer could not show.
  engine::Ref<engine::GameObject> networked = engine.Instantiate("Enemies/DroppedStone", {3.0f, 2.0f, 0.0f});
  ASSERT_TRUE(networked);
  EXPECT_EQ(networked->GetComponent<DroppedStone>()->Pool.Get(), nullptr);
  Step(30);
  EXPECT_FALSE(networked) << "its Destroyable removes it at once outside a room";

  // Neither a pool nor a Hittable, and its centre lies on the floor's surface, so the trigger
  // overlaps the floor from the start.
  engine::GameObject* bare = engine.CreateObject("Bare");
  bare->transform().SetPosition({6.0f, 1.0f, 0.0f});
  bare->AddComponent<engine::Rigidbody2D>();
  bare->AddComponent<engine::CircleCollider2D>()->isTrigger = true;
  bare->AddComponent<DroppedStone>();
  Step(2);
  EXPECT_EQ(ErrorsContaining("DroppedStone on 'Bare': no pool and nothing that takes hits"), 1u);
}

TEST_F(HazardStoneTest, ASpawnerDropsItsFirstStoneAfterRepeatTimeAndThenOneEveryRepeatTime) {
  engine::GameObject* spawner = engine.CreateObject("Spawner");
  spawner->transform().SetPosition({-5.0f, 200.0f, 0.0f});  // the stones fall for the whole test
  spawner->AddComponent<StonePool>();
  auto* spawn = spawner->AddComponent<SpawnStone>();
  EXPECT_EQ(spawn->RepeatTime, 2.0f);
  EXPECT_EQ(spawn->stonePool.Get(), spawner->GetComponent<StonePool>());  // its own object's pool

  // One FRAME per step; the timer restarts at RepeatTime when it runs out, so each
  // drop comes within a frame of its period.
  struct Check {
    int frame;
    std::size_t stones;
  };
  int frame = 0;
  // At 0.02 seconds a frame, 2 seconds are 100 frames. Time overrun is not carried into the next
  // period, so the delay can add up: drop n is looked for by frame 102n, giving 102, 204 and 306,
  // while frames 99, 200 and 300 must still show one stone fewer.
  for (const Check check : {Check{99, 0}, Check{102, 1}, Check{200, 1}, Check{204, 2}, Check{300, 2}, Check{306, 3}}) {
    // Check frames count from the start of the test, while Step takes the number of frames still
    // to run.
    Step(check.frame - frame);
    frame = check.frame;
    EXPECT_EQ(ActiveStones().size(), check.stones) << "after " << frame << " frames";
  }
  const std::vector<DroppedStone*> stones = ActiveStones();
  ASSERT_FALSE(stones.empty());
  EXPECT_EQ(stones.back()->transform().Position().x, -5.0f);
  // Holds only for the newest stone, a few frames old; the earlier ones have been falling for
  // seconds.
  EXPECT_GT(stones.back()->transform().Position().y, 199.9f) << "dropped where the spawner is";
}

TEST_F(HazardStoneTest, ASpawnerWithoutAPoolOrWithoutAPeriodSaysSoAndDropsNothing) {
  engine::GameObject* lonely = engine.CreateObject("Lonely");
  // Both spawners are built inactive so that their fields are set before they wake.
  lonely->SetActive(false);
  lonely->AddComponent<SpawnStone>()->stonePoolPath = "Stones/Pool";
  lonely->SetActive(true);
  engine::GameObject* hasty = engine.CreateObject("Hasty");
  hasty->SetActive(false);
  // With a pool present, the zero period is the only thing wrong with this spawner.
  hasty->AddComponent<StonePool>();
  hasty->AddComponent<SpawnStone>()->RepeatTime = 0.0f;
  hasty->SetActive(true);
  // 4 seconds, two default periods: long enough for a drop to show, and for an error repeated
  // every frame to push the counts above 1.
  Step(200);
  EXPECT_EQ(ErrorsContaining("SpawnStone on 'Lonely': no StonePool at 'Stones/Pool'"), 1u);
  EXPECT_EQ(ErrorsContaining("SpawnStone on 'Hasty': RepeatTime must be above 0 seconds"), 1u);
  EXPECT_TRUE(ActiveStones().empty());
}

}  // namespace
}  // namespace game
