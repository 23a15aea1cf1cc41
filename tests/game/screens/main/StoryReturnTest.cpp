/*
 * Clears the first story stage and returns to the main screen, where the second stage must have
 * opened and the first-clear silver must show on the top bar.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/single_player/StoryGameManager.h"
#include "tests/game/screens/main/MainScreenFixture.h"

namespace game::testing {
namespace {

TEST_F(MainScreenTest, AClearedFirstStageOpensTheSecondAndPaysItsSilverOnTheTopBar) {
  SignedUp("firstclear");
  // Looks the button up on each call, because one found before the stage would not outlive the
  // change of scene.
  auto usable = [&](const char* icon) {
    return At(Ui(std::string("Season1/") + icon))->GetComponent<engine::Button>()->interactable;
  };
  EXPECT_TRUE(usable("Map1-1"));
  EXPECT_FALSE(usable("Map1-2"));
  const std::int64_t silver = Balance("SV");

  StoryGameManager* stage = Enter(1);
  ASSERT_NE(stage, nullptr);
  WalkToFinish(*stage);
  ASSERT_TRUE(StepUntil(
      [&] { return Account().Stage() == 1 && Balance("SV") == silver + StoryGameManager::FIRST_CLEAR_SILVER; }));
  Settle();
  stage->GoHome();
  ASSERT_TRUE(InScene(SceneNames::MAIN));
  // The account's own figure is waited for separately from the balance above, and the bar then
  // gets a frame to show it.
  ASSERT_TRUE(StepUntil([&] { return Account().Silver() == silver + StoryGameManager::FIRST_CLEAR_SILVER; }));
  Step(1);

  EXPECT_TRUE(usable("Map1-2"));
  EXPECT_FALSE(usable("Map1-3"));
  EXPECT_EQ(TextAt(Ui("TopBar/Silver")), std::to_string(silver + StoryGameManager::FIRST_CLEAR_SILVER));
}

}  // namespace
}  // namespace game::testing
