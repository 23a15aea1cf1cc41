#include <gtest/gtest.h>

#include <optional>

#include "engine/core/GameObject.h"
#include "tests/game/matches/SuddenAttackFixture.h"

namespace game {
namespace {

class SuddenAttackStrikeTest : public game::testing::SuddenAttackTest {};

// A ninja standing at x = 10 under each kind of attack: nothing fails it while the warning
// blinks; the strike does, in time.
TEST_F(SuddenAttackStrikeTest, TheStrikeOfEachKindFailsTheNinjaUnderItAndTheWarningDoesNot) {
  struct Case {
    const char* kind;
    SuddenAttack* attack;
    engine::Vec3 position;
    bool isLeft;
    float failsBy;  // seconds after Operate
  };
  const Case cases[] = {
      {"bolt", arena.bolt, {10.0f, 5.0f, 0.0f}, false, 2.2f},
      {"thorn", arena.thorn, {10.0f, 1.5f, 0.0f}, false, 2.1f},
      {"stone", arena.stone, {10.0f, 5.0f, 0.0f}, false, 1.7f + 1.6f},  // falls 9 units from y = 10
      {"flame", arena.fire, {13.0f, 1.5f, 0.0f}, true, 1.7f + 1.9f},    // 8.5 units at 5 per second
  };
  Ninja& ninja = SpawnNinja(10.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    game::testing::FailureLog log;
    Operate(*c.attack, c.position, c.isLeft);
    std::optional<float> failedAt;
    for (int frame = 1; frame <= Frames(c.failsBy + 0.5f) && !failedAt; ++frame) {
      Step();
      if (!log.failures.empty()) failedAt = static_cast<float>(frame) * FRAME;
    }
    ASSERT_TRUE(failedAt) << "never struck";
    EXPECT_GE(*failedAt, 1.7f - FRAME) << "struck by the warning";
    EXPECT_LE(*failedAt, c.failsBy + FRAME);
    EXPECT_EQ(log.failures.front(), &ninja);
    StepSeconds(2.5f);  // the attack and what it made are gone
    EXPECT_FALSE(c.attack->gameObject().ActiveSelf());
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace game
