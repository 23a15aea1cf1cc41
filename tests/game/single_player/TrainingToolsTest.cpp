/*
 * Checks the training tools one by one: respawning after a failure, invincibility, the movable
 * respawn point, teleporting and unlimited weapons. A tool is switched by its button or its
 * handler, then touches, keys or failure reports are fed in and the ninja's body, the respawn
 * point and the button labels are compared. Touch targets are given in world coordinates and
 * turned into screen points through the camera as it stands at that moment, so each has to be
 * computed right before it is used. Time is counted in frames of 0.02 s.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Text.h"
#include "game/character/ControlNames.h"
#include "game/single_player/TrainingTexts.h"
#include "tests/game/single_player/TrainingFixture.h"

namespace game::testing {
namespace {

namespace texts = training_texts;
using TrainingToolsTest = TrainingTest;

// Compares x and y separately and ignores z, so it takes a Vec2 or a Vec3. Against an expected x
// of 8, 8.04 matches and 8.06 does not; the slack absorbs the trip from world to screen and back.
MATCHER_P(Near, expected, "") { return std::fabs(arg.x - expected.x) < 0.05f && std::fabs(arg.y - expected.y) < 0.05f; }

TEST_F(TrainingToolsTest, AFailureRespawnsTheNinjaAtTheRespawnPointWithFullWeapons) {
  TrainingManager* m = EnterTraining(1);
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->ninja);
  // The counter is added after the manager's own listener, so once it rises the manager has
  // already dealt with that failure.
  int& failed = CountFailures();
  const engine::Vec2 start = Flat(m->SpawnPoint->transform().Position());

  Hold(engine::Key::A, true);
  // Weapons are spent down to 2 first; with a full stock the refill checked below would prove
  // nothing.
  ASSERT_TRUE(StepUntil([&] { return m->ninja->CurrentWeapon == 2; }, 30));
  Hold(engine::Key::A, false);
  Hold(engine::Key::Left, true);  // into the spikes at x 1
  ASSERT_TRUE(StepUntil([&] { return failed > 0; }, 300)) << "the spikes did not report";
  // Left is still held at this point. Transform and physics body each hold a position, so both are
  // compared, and the velocity has to be zero or the ninja would carry on towards the spikes.
  EXPECT_EQ(Flat(m->ninja->transform().Position()), start);
  EXPECT_EQ(m->ninja->Body()->Position(), start);
  EXPECT_EQ(m->ninja->Body()->Velocity(), (engine::Vec2{0.0f, 0.0f}));
  EXPECT_EQ(m->ninja->CurrentWeapon, Ninja::WEAPON_MAX);
  Hold(engine::Key::Left, false);
  // 30 frames are 0.6 s, time enough for a ninja put down in the wrong place to report a second
  // failure.
  Step(30);
  EXPECT_EQ(failed, 1) << "back at the start, out of the spikes";
  EXPECT_NEAR(m->ninja->Body()->Position().x, start.x, 0.3f);
  EXPECT_TRUE(m->isPlaying) << "a failure never ends training";
  EXPECT_EQ(E().GetClock().timeScale, 1.0f);
}

TEST_F(TrainingToolsTest, InvincibilityIgnoresEveryFailureUntilSwitchedOff) {
  TrainingManager* m = EnterTraining(1);
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->ninja);
  int& failed = CountFailures();
  const engine::Vec2 start = Flat(m->SpawnPoint->transform().Position());

  Click("InvincibleButton");
  EXPECT_TRUE(m->isInvicible);
  EXPECT_EQ(m->InvicibleText->text, Localized(texts::INVINCIBLE_OFF));
  Hold(engine::Key::Left, true);
  ASSERT_TRUE(StepUntil([&] { return failed > 0; }, 300));
  Hold(engine::Key::Left, false);
  ASSERT_TRUE(StepUntil([&] { return failed >= 10; }, 60)) << "the spikes report on every step inside them";
  // A respawn would have put the ninja back at x 3, so staying below 2 shows that the reports were
  // ignored.
  EXPECT_LT(m->ninja->Body()->Position().x, 2.0f) << "not respawned";
  FailedObserver::GameFailed(nullptr);
  EXPECT_LT(m->ninja->Body()->Position().x, 2.0f) << "nor by a stage object's report";

  Click("InvincibleButton");
  EXPECT_FALSE(m->isInvicible);
  EXPECT_EQ(m->InvicibleText->text, Localized(texts::INVINCIBLE_ON));
  // No extra stepping is needed: the frames that the click itself takes already bring the next
  // report from the spikes.
  EXPECT_THAT(m->ninja->Body()->Position(), Near(start)) << "the next report inside the spikes respawns it";
}

TEST_F(TrainingToolsTest, TheRespawnPointFollowsTheNextTouchOutsideTheButtons) {
  TrainingManager* m = EnterTraining(1);
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->ninja);
  const engine::Vec3 start = m->SpawnPoint->transform().Position();

  Click("RespawnButton");
  EXPECT_TRUE(m->isRespawnPoint);
  ASSERT_TRUE(m->MessageHolder->ActiveSelf());
  EXPECT_EQ(m->MessageHolder->GetComponentInChildren<engine::Text>()->text, Localized(texts::TOUCH_RESPAWN_POINT));
  EXPECT_EQ(m->SpawnPoint->transform().Position(), start) << "the button's own touch does not count";
  // The tap also makes the ninja jump, which is why the later checks on it compare x and leave y
  // alone.
  Tap(ScreenOf(ControlNames::JUMP));
  EXPECT_EQ(m->SpawnPoint->transform().Position(), start) << "nor one on the controls";
  EXPECT_TRUE(m->isRespawnPoint);

  // With teleport on too, the touches of the request place the point and do not teleport.
  m->OnTeleportClicked();
  const float standingX = m->ninja->Body()->Position().x;  // it may still be in the air from the jump
  // A press without release: the same finger places the point, drags it and, once the request has
  // run out, teleports.
  Down(ScreenAt({8.0f, 3.0f}));
  EXPECT_THAT(m->SpawnPoint->transform().Position(), Near(engine::Vec2{8.0f, 3.0f}));
  EXPECT_NEAR(m->ninja->Body()->Position().x, standingX, 0.05f);
  // The touch comes through the camera, but the point has to lie in the stage's plane, without a
  // depth taken from the conversion.
  EXPECT_EQ(m->SpawnPoint->transform().Position().z, 0.0f);
  MoveTo(ScreenAt({9.0f, 3.5f}));
  EXPECT_THAT(m->SpawnPoint->transform().Position(), Near(engine::Vec2{9.0f, 3.5f}))
      << "it follows the finger a moment";
  Step(6);  // 0.12 s after the last move
  EXPECT_FALSE(m->isRespawnPoint);
  EXPECT_FALSE(m->MessageHolder->ActiveSelf());
  MoveTo(ScreenAt({12.0f, 3.0f}));
  EXPECT_THAT(m->SpawnPoint->transform().Position(), Near(engine::Vec2{9.0f, 3.5f})) << "the request is over";
  EXPECT_THAT(m->ninja->Body()->Position(), Near(engine::Vec2{12.0f, 3.0f})) << "the finger teleports again";
  Up(ScreenAt({12.0f, 3.0f}));

  // A stage object's failure (no ninja named) respawns the stage's ninja there too.
  FailedObserver::GameFailed(nullptr);
  // The ninja was just teleported to x 12, so arriving at 9 shows that the respawn point is used
  // and not the last touch.
  EXPECT_THAT(m->ninja->Body()->Position(), Near(engine::Vec2{9.0f, 3.5f}));
  EXPECT_THAT(m->ninja->transform().Position(), Near(engine::Vec2{9.0f, 3.5f}));
}

TEST_F(TrainingToolsTest, TeleportFollowsADraggedFingerAndIgnoresButtons) {
  TrainingManager* m = EnterTraining(1);
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->ninja);
  const float startX = m->ninja->Body()->Position().x;

  Tap(ScreenAt({6.0f, 4.0f}));
  EXPECT_NEAR(m->ninja->Body()->Position().x, startX, 0.05f) << "off: a touch does nothing";
  Click("TeleportButton");
  EXPECT_TRUE(m->isTeleport);
  EXPECT_EQ(m->TeleportText->text, Localized(texts::TELEPORT_OFF));
  EXPECT_NEAR(m->ninja->Body()->Position().x, startX, 0.05f) << "the button's touch is not a target";

  Down(ScreenAt({6.0f, 4.0f}));
  EXPECT_THAT(m->ninja->transform().Position(), Near(engine::Vec2{6.0f, 4.0f}));
  EXPECT_THAT(m->ninja->Body()->Position(), Near(engine::Vec2{6.0f, 4.0f}));
  // Kept as a fixed screen point: as the camera follows the ninja, the world point beneath it
  // changes from frame to frame.
  const engine::Vec2 held = ScreenAt({7.0f, 5.0f});
  MoveTo(held);
  EXPECT_THAT(m->ninja->Body()->Position(), Near(engine::Vec2{7.0f, 5.0f}));
  // The finger stays: every frame the ninja is put under it again (where the following camera
  // has moved the world to) instead of falling.
  for (int frame = 0; frame < 10; ++frame) {
    // Read before the step, because the camera may move during it; read afterwards, it would give
    // the target of the next frame.
    const engine::Vec3 under = engine::Camera::Main()->ScreenToWorldPoint({held.x, held.y, 0.0f});
    Step(1);
    ASSERT_THAT(m->ninja->Body()->Position(), Near(engine::Vec2{under.x, under.y})) << "frame " << frame;
  }
  Up(held);
  // 40 frames are 0.8 s of falling from the height where the finger let go, towards the floor at y
  // 1.
  Step(40);
  EXPECT_LT(m->ninja->Body()->Position().y, 3.0f) << "let go, it falls to the floor";

  const engine::Vec2 before = m->ninja->Body()->Position();
  Tap(ScreenOf(ControlNames::JUMP));
  EXPECT_NEAR(m->ninja->Body()->Position().x, before.x, 0.05f) << "a touch on the controls is not a target";

  Click("TeleportButton");
  EXPECT_EQ(m->TeleportText->text, Localized(texts::TELEPORT_ON));
  Tap(ScreenAt({10.0f, 4.0f}));
  EXPECT_NEAR(m->ninja->Body()->Position().x, before.x, 0.05f) << "off again";
}

TEST_F(TrainingToolsTest, UnlimitedWeaponsKeepTheCountAndSwitchingOffResumesNormalUse) {
  TrainingManager* m = EnterTraining(1);
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->ninja);
  Click("KunaiButton");
  EXPECT_TRUE(m->ninja->isInfiniteWeapon);
  EXPECT_EQ(m->KunaiText->text, Localized(texts::KUNAI_OFF));

  int thrown = 0;
  int flying = FlyingWeapons();
  Hold(engine::Key::A, true);
  for (int frame = 0; frame < 100; ++frame) {
    Step(1);
    const int now = FlyingWeapons();
    // Adds up the rises alone, as weapons also return to the pool: counts of 2, 3, 2, 3 give two
    // throws. A throw and a return in the same frame cancel out, so the sum is a lower bound.
    thrown += now > flying ? now - flying : 0;
    flying = now;
    ASSERT_EQ(m->ninja->CurrentWeapon, Ninja::WEAPON_MAX) << "frame " << frame;
  }
  Hold(engine::Key::A, false);
  // 100 frames are 2 s, room for about 8 throws at that cool-down; 5 leaves slack for the ones the
  // count misses.
  EXPECT_GE(thrown, 5) << "a throw every cool-down of 0.25 s";

  Click("KunaiButton");
  EXPECT_FALSE(m->ninja->isInfiniteWeapon);
  EXPECT_EQ(m->KunaiText->text, Localized(texts::KUNAI_ON));
  Hold(engine::Key::A, true);
  // 20 frames are 0.4 s, which covers a cool-down left over from the last unlimited throw. The key
  // is let go after one weapon, so the stock then stays put until the reload.
  ASSERT_TRUE(StepUntil([&] { return m->ninja->CurrentWeapon == Ninja::WEAPON_MAX - 1; }, 20));
  Hold(engine::Key::A, false);
  Step(1);
  EXPECT_EQ(m->ninja->CurrentWeapon, Ninja::WEAPON_MAX - 1);
  // The 2 s are 100 frames; the other 30 are slack.
  ASSERT_TRUE(StepUntil([&] { return m->ninja->CurrentWeapon == Ninja::WEAPON_MAX; }, 130)) << "reloaded after 2 s";
}

}  // namespace
}  // namespace game::testing
