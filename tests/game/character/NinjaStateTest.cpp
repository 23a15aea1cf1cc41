// Stun, knock-back, invincibility, respawn, teleport, skins and the per-frame animation value.
#include <cmath>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Constants.h"
#include "tests/game/character/NinjaFixture.h"

namespace game::testing {
namespace {

using engine::Key;

class NinjaStateTest : public NinjaTest {
 protected:
  void SetUp() override { LoadMap("Flat"); }
};

// A hit lets go of the rope, stuns for 0.4 s and pushes 6 units of impulse in the weapon's
// direction; while stunned no control works, then it all works again.
TEST_F(NinjaStateTest, AttackedStunsPushesAndFreesTheRope) {
  Ninja& ninja = Spawn(10.0f);
  FakeRope rope;
  ninja.GetOnRope(rope);
  ninja.jumpTimer = 0.0f;
  ninja.Attacked(-1.0f);
  EXPECT_EQ(rope.destroyed, 1);
  EXPECT_FALSE(ninja.IsRope());
  EXPECT_FLOAT_EQ(ninja.StunTimer, Ninja::STUN_DELAY);
  EXPECT_TRUE(ninja.IsStunned());
  EXPECT_NEAR(Velocity(ninja).x, -Ninja::KNOCK_BACK / ninja.Body()->Mass(), 1e-4f);
  Step();
  EXPECT_EQ(ninja.GetAnimator()->CurrentStateName(), "Stunned");

  ninja.GetAnimator()->SetBool("IsJumping", false);
  Hold(Key::Space);
  Hold(Key::A);
  const int jumps = Plays("Jump");
  int steps = 0;
  while (ninja.IsStunned() && steps < 100) {
    Step();
    ++steps;
  }
  EXPECT_NEAR((steps + 1) * STEP, Ninja::STUN_DELAY, STEP / 2);
  EXPECT_FALSE(ninja.GetAnimator()->GetBool("IsStunned"));
  EXPECT_EQ(Plays("Jump"), jumps) << "no jump while stunned";
  EXPECT_EQ(ninja.CurrentWeapon, Ninja::WEAPON_MAX) << "no throw while stunned";
  StepSeconds(0.1f);
  EXPECT_GT(Plays("Jump"), jumps) << "control is back";
  EXPECT_LT(ninja.CurrentWeapon, Ninja::WEAPON_MAX);
  EXPECT_EQ(ninja.NameTag(), nullptr) << "single-player: no name tag, no text";
}

TEST_F(NinjaStateTest, StunStopsSteering) {
  Ninja& ninja = Spawn(10.0f);
  ninja.Stun(1.0f);
  const engine::Vec2 before = Velocity(ninja);
  ninja.Move(1.0f);
  Step();
  EXPECT_NEAR(Velocity(ninja).x, before.x, 1e-4f);
}

// Ten switches of the sprite's alpha, 0.2 s apart, starting at 0.2; then opaque and hittable.
TEST_F(NinjaStateTest, InvincibilityBlinksForTwoSeconds) {
  Ninja& ninja = Spawn(10.0f);
  ninja.Renderer()->color = {0.5f, 0.6f, 0.7f, 1.0f};
  ninja.SetInvincibility();
  EXPECT_TRUE(ninja.IsInvincibility());
  std::vector<float> alphas{ninja.Renderer()->color.a};
  for (int i = 0; i < 9; ++i) {
    StepSeconds(0.2f);
    alphas.push_back(ninja.Renderer()->color.a);
  }
  EXPECT_EQ(alphas, (std::vector<float>{0.2f, 1, 0.2f, 1, 0.2f, 1, 0.2f, 1, 0.2f, 1}));
  EXPECT_TRUE(ninja.IsInvincibility());
  StepSeconds(0.2f);
  EXPECT_FALSE(ninja.IsInvincibility());
  EXPECT_EQ(ninja.Renderer()->color, (engine::Color{0.5f, 0.6f, 0.7f, 1.0f})) << "colour kept, alpha 1";
}

// Respawn puts the ninja at (x, y, 0) with a full hand, no speed, no stun.
TEST_F(NinjaStateTest, RespawnResetsPlaceWeaponsAndTimers) {
  Ninja& ninja = Spawn(10.0f);
  ninja.CurrentWeapon = 0;
  ninja.WeaponReloadTimer = 1.2f;
  ninja.Stun(3.0f);
  ninja.Body()->SetVelocity({4.0f, -2.0f});
  ninja.Respawn({5.0f, 3.0f, 7.0f});
  EXPECT_EQ(ninja.transform().Position(), (engine::Vec3{5.0f, 3.0f, 0.0f}));
  EXPECT_EQ(ninja.networkPosition, (engine::Vec2{5.0f, 3.0f}));
  EXPECT_EQ(Velocity(ninja), (engine::Vec2{0.0f, 0.0f}));
  EXPECT_EQ(ninja.CurrentWeapon, Ninja::WEAPON_MAX);
  EXPECT_EQ(ninja.WeaponReloadTimer, 0.0f);
  EXPECT_FALSE(ninja.IsStunned());
  Step();
  EXPECT_NEAR(ninja.Body()->Position().x, 5.0f, 1e-3f) << "the body follows";
}

// A ninja without a controller keeps its weapon count on respawn.
TEST_F(NinjaStateTest, RespawnWithoutControllerKeepsTheCount) {
  Ninja& ninja = Spawn(10.0f, false);
  ninja.CurrentWeapon = 1;
  ninja.Respawn({5.0f, 3.0f, 0.0f});
  EXPECT_EQ(ninja.CurrentWeapon, 1);
}

// Teleport goes to the world point under a screen point of the main camera.
TEST_F(NinjaStateTest, TeleportFollowsTheMainCamera) {
  Ninja& ninja = Spawn(10.0f);
  engine::GameObject* cameraObject = E().CreateObject("Camera");
  cameraObject->transform().SetPosition({12.0f, 6.0f, -10.0f});
  engine::Camera* camera = cameraObject->AddComponent<engine::Camera>();
  const engine::Vec3 target =
      camera->ScreenToWorldPoint({engine::Screen::Width() * 0.75f, engine::Screen::Height() * 0.25f, 0.0f});
  ninja.Teleport({engine::Screen::Width() * 0.75f, engine::Screen::Height() * 0.25f});
  EXPECT_EQ(ninja.transform().Position(), (engine::Vec3{target.x, target.y, 0.0f}));
  EXPECT_GT(target.x, 12.0f);
  EXPECT_LT(target.y, 6.0f);
}

// "VelocityX" is the absolute horizontal speed each frame; skins swap the controller and let
// go of the rope; an unknown skin keeps the current controller.
TEST_F(NinjaStateTest, AnimationFollowsSpeedAndSkin) {
  Ninja& ninja = Spawn(10.0f);
  Hold(Key::Left);
  StepSeconds(0.3f);
  EXPECT_GT(ninja.GetAnimator()->GetFloat("VelocityX"), 2.0f);
  EXPECT_NEAR(ninja.GetAnimator()->GetFloat("VelocityX"), std::fabs(Velocity(ninja).x), 0.7f);
  EXPECT_EQ(ninja.GetAnimator()->CurrentStateName(), "Run");
  Release(Key::Left);

  FakeRope rope;
  ninja.GetOnRope(rope);
  ninja.ChangeSkin("Mina");
  EXPECT_EQ(ninja.GetAnimator()->controller, "Animations/Characters/Mina/Mina");
  EXPECT_EQ(rope.destroyed, 1);
  EXPECT_FALSE(ninja.IsRope());
  errors.clear();
  ninja.ChangeSkin("Nobody");
  EXPECT_EQ(ninja.GetAnimator()->controller, "Animations/Characters/Mina/Mina");
  EXPECT_FALSE(errors.empty()) << "the missing controller is reported";
}

// Every skin's controller loads and has the five parameters the rules read.
TEST_F(NinjaStateTest, EverySkinControllerDefinesTheParameters) {
  Ninja& ninja = Spawn(10.0f);
  for (std::string_view skin : Constants::Skins) {
    errors.clear();
    ninja.ChangeSkin(std::string(skin));
    ASSERT_TRUE(errors.empty()) << skin << ": " << errors.front();
    engine::Animator& animator = *ninja.GetAnimator();
    for (std::string_view flag : {"IsJumping", "IsSliding", "IsRope"}) {
      animator.SetBool(flag, true);
      EXPECT_TRUE(animator.GetBool(flag)) << skin << " " << flag;
      animator.SetBool(flag, false);
    }
    animator.SetTrigger("IsThrow");
    animator.SetFloat("VelocityX", 1.0f);
    EXPECT_TRUE(errors.empty()) << skin << ": " << (errors.empty() ? "" : errors.front());
  }
}

// Destroying the ninja lets go of its rope.
TEST_F(NinjaStateTest, DestroyedNinjaReleasesItsRope) {
  Ninja& ninja = Spawn(10.0f);
  FakeRope rope;
  ninja.GetOnRope(rope);
  E().Destroy(&ninja.gameObject());
  Step();
  EXPECT_EQ(rope.destroyed, 1);
}

}  // namespace
}  // namespace game::testing
