#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level_objects/DroppedStone.h"
#include "game/level_objects/Fire.h"
#include "tests/game/matches/SuddenAttackFixture.h"

namespace game {
namespace {

using engine::Vec3;
using game::testing::AllOf;

// One frame: a wait ends in the first frame at or after its time.
constexpr float TOLERANCE = test_support::FRAME + 1e-3f;

class SuddenAttackTimingTest : public game::testing::SuddenAttackTest {};

// Each kind from Operate on: the warning blinks six times 0.2 s apart starting from the
// template's alpha, the strike comes 0.5 s after the blinking, and the attack hides itself.
TEST_F(SuddenAttackTimingTest, EachKindBlinksStrikesAndHidesOnTime) {
  struct Case {
    const char* kind;
    SuddenAttack* attack;
    float startAlpha;
    std::function<bool()> striking;  // the strike is out (bolt, thorns) or has been created (stone, flame)
    float strikeFrom, strikeTo;      // seconds after Operate; strikeTo = hide time when it stays
    float hiddenAt;
    float alphaAfterBlink;
  };
  const Case cases[] = {
      {"bolt", arena.bolt, 0.0f, [&] { return arena.bolt->bolt->ActiveInHierarchy(); }, 1.7f, 2.2f, 2.2f, 0.0f},
      {"thorn", arena.thorn, 1.0f, [&] { return arena.thorn->thorn->ActiveInHierarchy(); }, 1.7f, 2.1f, 2.1f, 0.0f},
      // The stone keeps the warning as the last blink step left it.
      {"stone", arena.stone, 1.0f, [&] { return !AllOf<DroppedStone>(engine).empty(); }, 1.7f, 99.0f, 1.7f, 0.5f},
      {"flame", arena.fire, 0.0f, [&] { return !AllOf<Fire>(engine).empty(); }, 1.7f, 99.0f, 1.7f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    engine::SpriteRenderer* warning = c.attack->spriteRenderer.Get();
    ASSERT_NE(warning, nullptr);
    warning->color.a = c.startAlpha;
    Operate(*c.attack, {12.0f, 5.0f, 0.0f}, true);
    EXPECT_EQ(c.attack->transform().Position(), (Vec3{12.0f, 5.0f, 0.0f}));

    std::vector<float> alphas;  // in the middle of each blink step
    std::optional<float> strikeSeen, strikeGone, hidden;
    for (int frame = 0; frame <= Frames(3.0f); ++frame) {
      const float t = static_cast<float>(frame) * FRAME;
      if (frame % 10 == 5 && frame < 60) alphas.push_back(warning->color.a);
      if (frame == Frames(1.5f)) {
        EXPECT_EQ(warning->color.a, c.alphaAfterBlink);
      }
      if (!strikeSeen && c.striking()) strikeSeen = t;
      if (strikeSeen && !strikeGone && !c.striking()) strikeGone = t;
      if (!hidden && !c.attack->gameObject().ActiveSelf()) hidden = t;
      Step();
    }
    const bool lit = c.startAlpha == 0.0f;
    EXPECT_EQ(alphas, (std::vector<float>{lit ? 0.5f : 0.0f, lit ? 0.0f : 0.5f, lit ? 0.5f : 0.0f, lit ? 0.0f : 0.5f,
                                          lit ? 0.5f : 0.0f, lit ? 0.0f : 0.5f}));
    ASSERT_TRUE(strikeSeen && hidden);
    EXPECT_NEAR(*strikeSeen, c.strikeFrom, TOLERANCE);
    if (c.strikeTo < 99.0f) {
      ASSERT_TRUE(strikeGone);
      EXPECT_NEAR(*strikeGone, c.strikeTo, TOLERANCE);
    }
    EXPECT_NEAR(*hidden, c.hiddenAt, TOLERANCE);
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SuddenAttackTimingTest, AStoneDropsFromTheTopOfTheAreaAboveTheAttack) {
  Operate(*arena.stone, {7.5f, 5.0f, 0.0f});
  StepSeconds(1.7f);
  const std::vector<DroppedStone*> stones = AllOf<DroppedStone>(engine);
  ASSERT_EQ(stones.size(), 1u);
  const Vec3 at = stones[0]->transform().Position();
  EXPECT_FLOAT_EQ(at.x, 7.5f);
  EXPECT_NEAR(at.y, arena.stone->StartPostion.y, 0.1f);  // 10 in the map, falling from there
  EXPECT_EQ(stones[0]->transform().Rotation(), 0.0f);
}

// isLeft true: the warning flame shows at the left end and the flame starts half a unit
// left of it, flying right; false: the mirror image at the right end.
TEST_F(SuddenAttackTimingTest, AFlameComesFromTheSideItsArgumentNames) {
  SuddenFireAttack& fire = *arena.fire;  // the map's area: x from 2 to 24, FireSpeed 5
  struct Case {
    bool isLeft;
    engine::SpriteRenderer* shown;
    engine::SpriteRenderer* other;
    float warningX, startX, velocityX;
  };
  for (const Case c : {Case{true, fire.RightFire.Get(), fire.LeftFire.Get(), 2.0f, 1.5f, 5.0f},
                       Case{false, fire.LeftFire.Get(), fire.RightFire.Get(), 24.0f, 24.5f, -5.0f}}) {
    SCOPED_TRACE(c.isLeft);
    ASSERT_TRUE(c.shown && c.other);
    c.shown->color.a = 1.0f;
    Operate(fire, {13.0f, 3.0f, 0.0f}, c.isLeft);
    EXPECT_TRUE(c.shown->gameObject().ActiveSelf());
    EXPECT_FALSE(c.other->gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(c.shown->transform().Position().x, c.warningX);
    EXPECT_FLOAT_EQ(c.shown->transform().Position().y, 3.0f);
    std::vector<float> flameAlphas;
    for (int step = 0; step < 6; ++step) {
      Step(step == 0 ? 4 : 10);  // to the middle of each blink step
      flameAlphas.push_back(c.shown->color.a);
    }
    EXPECT_EQ(flameAlphas, (std::vector<float>{0, 1, 0, 1, 0, 1}));

    std::vector<Fire*> flames;
    for (int frame = 0; frame < Frames(1.0f) && flames.empty(); ++frame) {
      Step();
      flames = AllOf<Fire>(engine);
    }
    ASSERT_EQ(flames.size(), 1u);
    engine::GameObject& flame = flames[0]->gameObject();
    EXPECT_NEAR(flame.transform().Position().x, c.startX, 0.11f);
    EXPECT_FLOAT_EQ(flame.transform().Position().y, 3.0f);
    EXPECT_EQ(flame.GetComponent<engine::Rigidbody2D>()->Velocity(), (engine::Vec2{c.velocityX, 0.0f}));
    EXPECT_EQ(flames[0]->IsFlipped(), c.velocityX < 0.0f);
    EXPECT_FALSE(fire.gameObject().ActiveSelf());
    // Removed by its creator half a unit beyond the far end: 23 units at 5 per second.
    engine::Ref<engine::GameObject> flying = &flame;
    StepSeconds(4.6f - 2 * FRAME);
    EXPECT_TRUE(flying);
    Step(3);
    EXPECT_FALSE(flying);
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Operating an attack that is still running moves it and starts a second routine; the first
// to end hides it, and the second strikes no more.
TEST_F(SuddenAttackTimingTest, ARunningAttackOperatedAgainIsMovedAndEndsWithTheFirstRoutine) {
  SuddenBoltAttack& bolt = *arena.bolt;
  Operate(bolt, {5.0f, 5.0f, 0.0f});
  StepSeconds(1.0f);
  engine.Post([&] { bolt.Operate({15.0f, 5.0f, 0.0f}, false); });
  std::optional<float> struck, hidden;
  for (int frame = 1; frame <= Frames(3.0f); ++frame) {
    Step();
    const float t = 1.0f + static_cast<float>(frame) * FRAME;
    if (!struck && bolt.bolt->ActiveInHierarchy()) {
      struck = t;
      EXPECT_FLOAT_EQ(bolt.transform().Position().x, 15.0f);
    }
    if (!hidden && !bolt.gameObject().ActiveSelf()) hidden = t;
    if (hidden) {
      EXPECT_FALSE(bolt.gameObject().ActiveSelf()) << "at " << t;
    }
  }
  ASSERT_TRUE(struck && hidden);
  EXPECT_NEAR(*struck, 1.7f, TOLERANCE);
  EXPECT_NEAR(*hidden, 2.2f, TOLERANCE);
}

TEST_F(SuddenAttackTimingTest, ARandomPositionLiesInTheAreaAcrossItsBand) {
  SuddenAttack& vertical = *arena.stone;   // area x 2..24
  SuddenAttack& horizontal = *arena.fire;  // area y 1.5..4
  vertical.transform().SetPosition({9.0f, 5.0f, 0.0f});
  horizontal.transform().SetPosition({13.0f, 2.0f, 0.0f});
  float lowX = 100.0f, highX = -100.0f, lowY = 100.0f, highY = -100.0f;
  for (int i = 0; i < 2000; ++i) {
    const Vec3 v = vertical.GetRandomPosition();
    ASSERT_GE(v.x, 2.0f);
    ASSERT_LE(v.x, 24.0f);
    ASSERT_EQ(v.y, 5.0f);
    ASSERT_EQ(v.z, 0.0f);
    lowX = std::min(lowX, v.x);
    highX = std::max(highX, v.x);
    const Vec3 h = horizontal.GetRandomPosition();
    ASSERT_EQ(h.x, 13.0f);
    ASSERT_GE(h.y, 1.5f);
    ASSERT_LE(h.y, 4.0f);
    lowY = std::min(lowY, h.y);
    highY = std::max(highY, h.y);
  }
  EXPECT_LT(lowX, 2.5f);  // spread over the whole area
  EXPECT_GT(highX, 23.5f);
  EXPECT_LT(lowY, 1.6f);
  EXPECT_GT(highY, 3.9f);

  // Ends given the other way round, and an area of one point.
  vertical.StartPostion = {24.0f, 0.0f};
  vertical.EndPosition = {2.0f, 0.0f};
  const Vec3 v = vertical.GetRandomPosition();
  EXPECT_TRUE(v.x >= 2.0f && v.x <= 24.0f);
  vertical.EndPosition = vertical.StartPostion;
  EXPECT_EQ(vertical.GetRandomPosition().x, 24.0f);
}

TEST_F(SuddenAttackTimingTest, BrokenAttackDataIsReportedAndTheAttackStillRunsAndHides) {
  engine::GameObject* object = engine.CreateObject("Bare");
  object->SetActive(false);
  auto* attack = object->AddComponent<SuddenThornAttack>();
  attack->orientation = static_cast<SuddenAttack::Orientation>(7);
  Operate(*attack, {3.0f, 3.0f, 0.0f});
  EXPECT_EQ(ErrorsContaining("SuddenAttack on 'Bare': orientation must be 0 (Horizontal) or 1 (Vertical), not 7"), 1u);
  EXPECT_EQ(ErrorsContaining("SuddenAttack on 'Bare': no SpriteRenderer on the child 'Background'"), 1u);
  EXPECT_EQ(ErrorsContaining("SuddenThornAttack on 'Bare': no child 'Thorn'"), 1u);
  EXPECT_EQ(attack->orientation, SuddenAttack::Orientation::Horizontal);
  StepSeconds(2.2f);
  EXPECT_FALSE(object->ActiveSelf());
}

}  // namespace
}  // namespace game
