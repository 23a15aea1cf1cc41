/*
 * Follows weapons thrown from a pool across small test maps, from flight through sticking to
 * removal, and checks the pool's bookkeeping. A throw gets its velocity only at the end of the
 * frame, so a step has to pass before it moves. Removal deactivates the object and leaves it
 * waiting in the pool, so the tests can go on reading a Weapon after it is gone. Lifetimes are
 * measured by adding the time already stepped since the hit to what StepUntil returns.
 */
#include <cmath>
#include <set>

#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/character/Weapon.h"
#include "game/character/WeaponPool.h"
#include "tests/game/character/WeaponFixture.h"

namespace game::testing {
namespace {

constexpr float WALL_LEFT = 19.0f;  // the "Wall" map's wall: (19, 1)–(20, 7)

class WeaponFlightTest : public WeaponTest, public ::testing::WithParamInterface<float> {};

TEST_P(WeaponFlightTest, FliesStraightFromTheEndOfTheFrameOnward) {
  const float direction = GetParam();
  LoadMap("Flat");
  Weapon& weapon = Throw({15.0f, 5.0f}, direction);
  EXPECT_EQ(weapon.Body()->Velocity().x, 0.0f) << "the velocity is set at the end of the frame";
  Step();
  EXPECT_EQ(weapon.Body()->Velocity().x, direction * Weapon::Velocity);
  EXPECT_EQ(weapon.Direction, direction);
  EXPECT_EQ(weapon.GetComponent<engine::SpriteRenderer>()->flipX, direction < 0.0f);
  EXPECT_TRUE(weapon.GetComponent<engine::BoxCollider2D>()->isTrigger);
  StepSeconds(0.5f);
  // The tolerance is one step of travel, which covers the rounding to whole steps.
  EXPECT_NEAR(weapon.Body()->Position().x, 15.0f + direction * Weapon::Velocity * 0.5f, Weapon::Velocity * STEP);
  EXPECT_EQ(weapon.Body()->Position().y, 5.0f) << "no gravity on a weapon";
  EXPECT_TRUE(weapon.IsFlying());
}
INSTANTIATE_TEST_SUITE_P(BothWays, WeaponFlightTest, ::testing::Values(-1.0f, 1.0f));

// A ninja throws at the wall; the weapon stays three seconds as a foothold.
TEST_F(WeaponTest, StuckInAWallHoldsANinjaForThreeSecondsThenGoesBackToThePool) {
  LoadMap("Wall");
  Ninja& thrower = SpawnNinja({16.0f, FLOOR + 0.6f});
  StepSeconds(0.5f);
  thrower.ThrowWeapon();
  Step();
  engine::GameObject* object = E().Find("PooledWeapon");
  ASSERT_NE(object, nullptr);
  Weapon& weapon = *object->GetComponent<Weapon>();
  ASSERT_GE(StepUntil([&] { return !weapon.IsFlying(); }), 0.0f);

  engine::BoxCollider2D& box = *weapon.Collider();
  // Against a fixed wall the body turns static and the box solid, which lets a ninja stand on it.
  // The box straddles the wall's face, with its tip inside.
  EXPECT_EQ(weapon.Body()->Type(), engine::BodyType::Static);
  EXPECT_FALSE(box.isTrigger);
  ASSERT_TRUE(weapon.SlidingZone);
  EXPECT_TRUE(weapon.SlidingZone->ActiveSelf());
  EXPECT_GT(box.Bounds().max.x, WALL_LEFT);
  EXPECT_LT(box.Bounds().min.x, WALL_LEFT);

  // A ninja dropped onto it stands on it.
  const float top = box.Bounds().max.y;
  Ninja& stander = SpawnNinja({WALL_LEFT - 0.25f, top + 1.0f}, false);
  StepSeconds(1.0f);
  EXPECT_NEAR(stander.Box()->Bounds().min.y, top, 0.03f);

  // One second has passed since the hit, so about two remain: 2 + 1 = 3. A timeout returns -1,
  // which gives 0 and fails the check.
  const float removedAfter = StepUntil([&] { return !weapon.gameObject().ActiveSelf(); }, 3.0f);
  EXPECT_NEAR(removedAfter + 1.0f, Weapon::STUCK_LIFETIME, 0.05f);
  EXPECT_EQ(thrower.Pool()->Size(), 1u);
  StepSeconds(1.0f);
  EXPECT_NEAR(stander.Box()->Bounds().min.y, FLOOR, 0.03f) << "the foothold is gone";
}

// Driven towards the stuck weapon, sliding or walking: the weapon's sliding zone makes (or
// keeps) the ninja slide, so it passes beneath the weapon, slides on past the usual length
// while inside, and is never stopped by the weapon.
class StuckWeaponPassageTest : public WeaponTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StuckWeaponPassageTest, ANinjaSlidesBeneathThroughTheSlidingZone) {
  // With false, Slide is never called here, so only the zone can start the slide.
  const bool slidesFirst = GetParam();
  LoadMap("Wall");
  Ninja& ninja = SpawnNinja({16.0f, FLOOR + 0.6f});
  StepSeconds(0.5f);
  ninja.ThrowWeapon();
  Step();
  Weapon& weapon = *E().Find("PooledWeapon")->GetComponent<Weapon>();
  ASSERT_GE(StepUntil([&] { return !weapon.IsFlying(); }), 0.0f);
  const engine::Bounds2D stuck = weapon.Collider()->Bounds();
  EXPECT_GT(ninja.Box()->Bounds().max.y, stuck.min.y) << "standing, the ninja is taller than the gap";

  bool slid = false;
  for (int frame = 0; frame < static_cast<int>(1.5f / STEP); ++frame) {
    const engine::Vec2 velocity = ninja.Body()->Velocity();
    // The forward speed is set anew each frame and the vertical part is kept for gravity. From 16
    // at 3 units/s the ninja reaches 17.5 after 0.5 s; 1.5 s would carry it 4.5 units, past the
    // wall at 19, so it ends pressed against it.
    ninja.Body()->SetVelocity({3.0f, velocity.y});
    if (slidesFirst && !slid && ninja.Body()->Position().x >= 17.5f) {
      ninja.Slide();
      slid = true;
    }
    Step();
  }
  const engine::Bounds2D body = ninja.Box()->Bounds();
  EXPECT_TRUE(ninja.IsSliding()) << "the zone keeps the slide going past its usual length";
  EXPECT_TRUE(ninja.isInSlidingZone);
  EXPECT_NEAR(body.max.x, WALL_LEFT, 0.03f) << "on beneath the weapon up to the wall";
  EXPECT_LT(body.max.y, stuck.min.y);
  EXPECT_TRUE(weapon.gameObject().ActiveSelf());
}
INSTANTIATE_TEST_SUITE_P(StandingAndSliding, StuckWeaponPassageTest, ::testing::Bool());

// Drives the kinematic platform of the "MovingWall" map at a constant velocity.
class Mover : public engine::Component {
 public:
  engine::Vec2 velocity;
  void FixedUpdate() override {
    auto* body = GetComponent<engine::Rigidbody2D>();
    // MovePosition takes a target, so each fixed step asks for the present position plus one
    // step's travel.
    body->MovePosition(body->Position() + velocity * engine::Time::FixedDeltaTime());
  }
};

TEST_F(WeaponTest, StuckInAMovingWallTravelsWithItAndGoesThreeSecondsLater) {
  engine::GameObject* map = LoadMap("MovingWall");
  engine::GameObject& platform = map->transform().Find("MovingWall/Platform")->gameObject();
  auto* wall = platform.GetComponent<engine::Rigidbody2D>();
  Weapon& weapon = ThrowAndStick({10.0f, 4.25f}, 1.0f);
  // On a moving wall the weapon turns kinematic, not static, and becomes a child of the platform
  // so that it is carried along. Its sliding zone stays off.
  EXPECT_EQ(weapon.Body()->Type(), engine::BodyType::Kinematic);
  EXPECT_FALSE(weapon.Collider()->isTrigger);
  EXPECT_FALSE(weapon.SlidingZone->ActiveSelf());
  EXPECT_EQ(weapon.transform().Parent(), &platform.transform());

  const engine::Vec2 offset = weapon.Body()->Position() - wall->Position();
  // Two seconds at (1, 1) raise the wall from 4.25 to 6.25; the offset taken above must hold on
  // both axes.
  platform.AddComponent<Mover>()->velocity = {1.0f, 1.0f};
  StepSeconds(2.0f);
  EXPECT_NEAR(wall->Position().y, 4.25f + 2.0f, 0.05f) << "the wall moved";
  const engine::Vec2 nowOffset = weapon.Body()->Position() - wall->Position();
  EXPECT_NEAR(nowOffset.x, offset.x, 0.02f);
  EXPECT_NEAR(nowOffset.y, offset.y, 0.02f);
  EXPECT_NEAR(weapon.transform().Position().y, weapon.Body()->Position().y, 1e-4f);

  // Two of the three seconds are spent, so about one is left; a timeout would give -1 + 2 = 1 and
  // fail.
  const float removedAfter = StepUntil([&] { return !weapon.gameObject().ActiveSelf(); }, 2.0f);
  EXPECT_NEAR(removedAfter + 2.0f, Weapon::STUCK_LIFETIME, 0.05f);
  EXPECT_EQ(weapon.transform().Parent(), nullptr) << "a pooled weapon leaves the wall";
}

TEST_F(WeaponTest, AWeaponThrownAtAStuckOneRemovesBoth) {
  LoadMap("Wall");
  Weapon& stuck = ThrowAndStick({16.0f, 3.0f}, 1.0f);
  // The first weapon is still in use, so the pool has to make another, which flies the same line
  // at y = 3.
  Weapon& second = Throw({16.0f, 3.0f}, 1.0f);
  ASSERT_NE(&stuck, &second);
  // One second is well inside the stuck weapon's three, so its own timer cannot be what removes
  // it.
  EXPECT_GE(StepUntil([&] { return !second.gameObject().ActiveSelf(); }, 1.0f), 0.0f);
  EXPECT_FALSE(stuck.gameObject().ActiveSelf());
  EXPECT_EQ(Pool().Size(), 2u);
}

// "WeaponLanes": a ninja and a trap-placement ledge in the low lane, an ordinary block and a
// trap higher up, the wall at the end of every lane.
struct Lane {
  const char* name;
  float y;
  bool reachesWall;
};
class WeaponLaneTest : public WeaponTest, public ::testing::WithParamInterface<Lane> {};

TEST_P(WeaponLaneTest, PassesNinjasAndTrapSurfacesButNothingElse) {
  const Lane lane = GetParam();
  LoadMap("WeaponLanes");
  // Spawned at 1 + 0.6 = 1.6, the height of the low lane, so that lane's weapon has to pass
  // through this ninja.
  Ninja& bystander = SpawnNinja({16.0f, FLOOR + 0.6f}, false);
  StepSeconds(0.5f);
  Weapon& weapon = Throw({10.0f, lane.y}, 1.0f);
  // Long enough to reach the wall from x = 10, yet under three seconds, so a stuck weapon is still
  // there.
  StepSeconds(1.5f);
  if (lane.reachesWall) {
    EXPECT_TRUE(weapon.gameObject().ActiveSelf());
    EXPECT_FALSE(weapon.IsFlying());
    EXPECT_GT(weapon.Collider()->Bounds().max.x, WALL_LEFT);
  } else {
    EXPECT_FALSE(weapon.gameObject().ActiveSelf());
    EXPECT_LT(weapon.transform().Position().x, 15.0f) << "removed where it hit";
  }
  EXPECT_EQ(bystander.StunTimer, 0.0f);
}
INSTANTIATE_TEST_SUITE_P(Lanes, WeaponLaneTest,
                         ::testing::Values(Lane{"NinjaAndLedge", 1.6f, true}, Lane{"Block", 4.5f, false},
                                           Lane{"Trap", 6.0f, false}),
                         [](const ::testing::TestParamInfo<Lane>& lane) { return std::string(lane.param.name); });

TEST_F(WeaponTest, ThePoolGrowsOnlyWhenEmptyAndHandsOutInTheOrderReturned) {
  LoadMap("Flat");
  std::set<engine::GameObject*> made;
  std::vector<Weapon*> thrown;
  for (int i = 0; i < 3; ++i) {
    // Heights of 5, 6 and 7 keep the weapons apart, since two that meet are both removed.
    thrown.push_back(&Throw({5.0f, 5.0f + static_cast<float>(i)}, 1.0f));
    made.insert(&thrown.back()->gameObject());
  }
  EXPECT_EQ(made.size(), 3u) << "three throws with nothing waiting: three instances";
  EXPECT_EQ(Pool().Size(), 0u);
  // Returned as 2 then 0 and handed out again as 2 then 0: first in, first out. If the repeated
  // call added a second entry, one object would serve two throws at once.
  thrown[2]->DestroySelf();
  thrown[0]->DestroySelf();
  thrown[0]->DestroySelf();  // twice: still waits once
  EXPECT_EQ(Pool().Size(), 2u);
  EXPECT_EQ(&Throw({5.0f, 8.0f}, 1.0f), thrown[2]);
  EXPECT_EQ(&Throw({5.0f, 8.0f}, 1.0f), thrown[0]);
  engine::GameObject& fourth = Throw({5.0f, 8.0f}, 1.0f).gameObject();
  EXPECT_EQ(made.count(&fourth), 0u) << "empty again: a new one";
}

TEST_F(WeaponTest, AReusedWeaponIsNotRemovedByItsPreviousLifesTimer) {
  LoadMap("Wall");
  Weapon& weapon = ThrowAndStick({16.0f, 3.0f}, 1.0f);
  StepSeconds(1.0f);
  weapon.DestroySelf();  // consumed by something else while its timer runs
  Weapon& again = Throw({12.0f, 5.0f}, 1.0f);
  ASSERT_EQ(&again, &weapon);
  // Counted from the first hit, the weapon is returned at 1.0 s, stuck again near 1.9 and checked
  // near 4.4. A leftover timer would have removed it at 3.0. Its second life has then run 2.5 s,
  // and 0.6 more takes it past three.
  ASSERT_GE(StepUntil([&] { return !again.IsFlying(); }), 0.0f);  // stuck about 0.9 s later
  StepSeconds(2.5f);                                              // past the first life's three seconds
  EXPECT_TRUE(again.gameObject().ActiveSelf());
  StepSeconds(0.6f);
  EXPECT_FALSE(again.gameObject().ActiveSelf());
}

TEST_F(WeaponTest, APoolThatCannotMakeAWeaponSaysSoAndKeepsWhatItHas) {
  WeaponPool& unknown = *E().CreateObject("Unknown")->AddComponent<WeaponPool>();
  unknown.prefab = "Weapons/Nope";
  EXPECT_EQ(unknown.InitWeapon({0.0f, 0.0f}, 1.0f, "Sprites/Kunai", ""), nullptr);
  EXPECT_EQ(unknown.Size(), 0u);

  WeaponPool& wrong = *E().CreateObject("Wrong")->AddComponent<WeaponPool>();
  // This template does instantiate but has no Weapon, so the throw fails while the new object
  // stays in the pool; with the unknown name nothing was made and the size stayed 0.
  wrong.prefab = "Test/Ball";
  EXPECT_EQ(wrong.InitWeapon({0.0f, 0.0f}, 1.0f, "Sprites/Kunai", ""), nullptr);
  EXPECT_EQ(wrong.Size(), 1u) << "the instance waits for a later Get";

  auto mentions = [&](const std::string& text) {
    return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(text) != e.npos; });
  };
  EXPECT_TRUE(mentions("Weapons/Nope"));
  EXPECT_TRUE(mentions("'Test/Ball' carries no Weapon"));
}

}  // namespace
}  // namespace game::testing
