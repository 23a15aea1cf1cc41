#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "game/matches/SuddenBlock.h"
#include "tests/game/matches/SuddenAttackFixture.h"

namespace game {
namespace {

class SuddenBlockTest : public game::testing::SuddenAttackTest {};

// From its start: nothing for 1 s, the warning for 1 s, the block for 2 s, and again; a
// ninja inside it fails only while the block is shown.
TEST_F(SuddenBlockTest, ABlockShowsTwoSecondsOutOfEveryFourAfterItsWarning) {
  Ninja& ninja = SpawnNinja(10.0f);  // inside the map's block, which sits at x = 10 on the floor
  game::testing::FailureLog log;
  engine::GameObject* map = engine.Instantiate("SuddenBlocks");
  ASSERT_NE(map, nullptr);
  SuddenBlock* block = map->GetComponentInChildren<SuddenBlock>();
  ASSERT_NE(block, nullptr);
  ASSERT_TRUE(block->Background && block->Block);

  std::string timeline;  // one letter per 0.1 s: '.' nothing, 'w' warning, 'B' block
  int blockFrames = 0;
  int failuresWhileHidden = 0;
  for (int frame = 0; frame < Frames(8.0f); ++frame) {
    // A frame's physics meets the block as the frame before left it.
    const bool shownBefore = block->Block->ActiveSelf();
    const std::size_t failuresBefore = log.failures.size();
    Step();
    if (!shownBefore) failuresWhileHidden += static_cast<int>(log.failures.size() - failuresBefore);
    const bool warning = block->Background->ActiveSelf();
    const bool shown = block->Block->ActiveSelf();
    EXPECT_FALSE(warning && shown);
    if (frame % 5 == 2) timeline += shown ? 'B' : warning ? 'w' : '.';
    blockFrames += shown ? 1 : 0;
  }
  EXPECT_EQ(timeline, std::string(10, '.') + std::string(10, 'w') + std::string(20, 'B') + std::string(10, '.') +
                          std::string(10, 'w') + std::string(20, 'B'));
  EXPECT_NEAR(blockFrames, Frames(4.0f), 1);
  ASSERT_FALSE(log.failures.empty());
  EXPECT_EQ(log.failures.front(), &ninja);
  EXPECT_EQ(failuresWhileHidden, 0);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace game
