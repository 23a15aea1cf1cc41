// Throwing, reloading and what a thrown weapon does to ninjas outside rooms.
#include <cmath>

#include "engine/physics/Collider2D.h"
#include "game/character/Weapon.h"
#include "game/character/WeaponPool.h"
#include "tests/game/character/NinjaFixture.h"

namespace game::testing {
namespace {

using engine::Key;

class NinjaWeaponTest : public NinjaTest {};

// Holding the weapon key throws every 0.25 s while weapons last; with none left nothing
// happens. Each throw starts at the throw offset in the facing direction.
TEST_F(NinjaWeaponTest, HeldThrowUsesUpTheWeaponsAtTheThrowRate) {
  LoadMap("Flat");
  Ninja& ninja = Spawn(3.0f);
  const engine::Vec3 at = ninja.transform().Position();
  Hold(Key::A);
  Step();
  ASSERT_EQ(Weapons().size(), 1u);
  const engine::Vec3 first = Weapons()[0]->transform().Position();
  EXPECT_NEAR(first.x, at.x + ninja.THROW_OFFSET_X, 1e-3f);
  EXPECT_NEAR(first.y, at.y + 0.05f, 1e-3f);
  EXPECT_EQ(ninja.CurrentWeapon, 2);
  int steps = 1;
  while (ninja.CurrentWeapon > 0 && steps < 100) {
    Step();
    ++steps;
  }
  // 0.25 s is 12.5 steps: the cool-down is over on the 13th step after a throw.
  const int coolDownSteps = static_cast<int>(std::ceil(Ninja::THROW_COOL_TIME / STEP));
  EXPECT_EQ(steps - 1, 2 * coolDownSteps) << "three throws, one cool-down apart";
  StepSeconds(0.5f);
  EXPECT_EQ(Plays("Attack"), 3);
  EXPECT_EQ(ninja.CurrentWeapon, 0) << "nothing thrown with no weapon left, and no reload step skipped";
  Release(Key::A);
  for (Weapon* weapon : Weapons()) EXPECT_EQ(weapon->Direction, 1.0f);
}

// Facing left throws to the left; a slide throws lower.
TEST_F(NinjaWeaponTest, ThrowFollowsFacingAndSlide) {
  LoadMap("Flat");
  Ninja& ninja = Spawn(10.0f);
  ninja.Renderer()->flipX = true;
  ninja.GetAnimator()->SetBool("IsSliding", true);
  const engine::Vec3 at = ninja.transform().Position();
  ninja.ThrowWeapon();
  ASSERT_EQ(Weapons().size(), 1u);
  const engine::Vec3 spawn = Weapons()[0]->transform().Position();
  EXPECT_NEAR(spawn.x, at.x - ninja.THROW_OFFSET_X, 1e-4f);
  EXPECT_NEAR(spawn.y, at.y - 0.02f, 1e-4f);
  StepSeconds(0.2f);
  EXPECT_EQ(Weapons()[0]->Direction, -1.0f);
  EXPECT_LT(Weapons()[0]->Body()->Velocity().x, 0.0f);
}

// One weapon comes back only once the reload timer is strictly above 2 s; the count stops at 3
// and a full ninja keeps its timer.
TEST_F(NinjaWeaponTest, ReloadNeedsStrictlyMoreThanTwoSeconds) {
  LoadMap("Flat");
  Ninja& ninja = Spawn(3.0f);
  ninja.CurrentWeapon = 2;
  ninja.WeaponReloadTimer = 1.98f;  // + one step = exactly 2.0f
  Step();
  EXPECT_EQ(ninja.WeaponReloadTimer, 2.0f);
  EXPECT_EQ(ninja.CurrentWeapon, 2) << "2 s exactly is not enough";
  Step();
  EXPECT_EQ(ninja.CurrentWeapon, 3);
  EXPECT_EQ(ninja.WeaponReloadTimer, 0.0f);
  ninja.WeaponReloadTimer = 1.5f;
  StepSeconds(3.0f);
  EXPECT_EQ(ninja.CurrentWeapon, 3) << "never more than 3";
  EXPECT_EQ(ninja.WeaponReloadTimer, 1.5f) << "a full ninja keeps its timer";

  // From empty: one weapon per reload period.
  ninja.CurrentWeapon = 0;
  ninja.WeaponReloadTimer = 0.0f;
  StepSeconds(2.0f * 2 + 3 * STEP);
  EXPECT_EQ(ninja.CurrentWeapon, 2);
}

TEST_F(NinjaWeaponTest, InfiniteWeaponKeepsTheCount) {
  LoadMap("Flat");
  Ninja& ninja = Spawn(3.0f);
  ninja.isInfiniteWeapon = true;
  Hold(Key::A);
  StepSeconds(1.1f);
  EXPECT_EQ(Plays("Attack"), 5);
  EXPECT_EQ(ninja.CurrentWeapon, 3);
}

// A kunai stuck in the wall at throw height blocks a standing ninja, and a slide passes under
// it to the wall.
TEST_F(NinjaWeaponTest, SlidePassesUnderAStuckKunai) {
  LoadMap("Wall");  // wall face at x = 19
  Ninja& ninja = Spawn(16.0f);
  ninja.ThrowWeapon();
  StepSeconds(0.6f);
  ASSERT_EQ(Weapons().size(), 1u);
  Weapon& kunai = *Weapons()[0];
  ASSERT_FALSE(kunai.IsFlying()) << "stuck in the wall";
  const float kunaiLeft = kunai.Collider()->Bounds().min.x;
  EXPECT_LT(kunaiLeft, 19.0f - 0.05f);
  EXPECT_GT(kunai.Collider()->Bounds().min.y, Bottom(ninja) + ninja.slideSize.y) << "higher than a sliding ninja";
  EXPECT_LT(kunai.Collider()->Bounds().min.y, Bottom(ninja) + ninja.standSize.y) << "lower than a standing one";

  Hold(Key::Right);
  StepSeconds(0.8f);
  EXPECT_LT(ninja.Box()->Bounds().max.x, kunaiLeft + 0.02f) << "standing, the kunai stops the ninja";
  Hold(Key::Down);
  StepSeconds(0.4f);
  EXPECT_TRUE(ninja.IsSliding());
  EXPECT_GT(ninja.Box()->Bounds().max.x, 19.0f - 0.03f) << "sliding, it reaches the wall under the kunai";
}

// Outside rooms a flying kunai passes through ninjas.
TEST_F(NinjaWeaponTest, KunaiDoesNotHurtOutsideRooms) {
  LoadMap("Flat");
  Ninja& thrower = Spawn(3.0f);
  Ninja& target = Spawn(5.0f, false);
  thrower.ThrowWeapon();
  StepSeconds(0.5f);
  EXPECT_FALSE(target.IsStunned());
  ASSERT_EQ(Weapons().size(), 1u);
  EXPECT_GT(Weapons()[0]->transform().Position().x, 6.0f) << "it flew on";
}

}  // namespace
}  // namespace game::testing
