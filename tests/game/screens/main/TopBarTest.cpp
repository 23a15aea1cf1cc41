/*
 * Follows the top bar from signed out to signed in and back, comparing its texts with the
 * account's state. Experience is written straight into the backend's store and then fetched by the
 * client, while silver goes through the account itself. Both are asynchronous, so each step waits
 * for its callback before it reads the bar.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/main/MainBackground.h"
#include "game/screens/main/TopBar.h"
#include "tests/game/screens/main/MainScreenFixture.h"

namespace game::testing {
namespace {

TEST_F(MainScreenTest, TheTopBarShowsTheLevelAndItsProgressFromTheExperience) {
  EXPECT_EQ(TextAt(Ui("TopBar/NameButton/Text")), Localized(TopBar::SIGN_IN));
  SignedUp("climber");
  EXPECT_EQ(TextAt(Ui("TopBar/NameButton/Text")), "climber");
  struct Case {
    std::int64_t exp;
    const char* level;
    const char* expText;
    float fill;
  };
  // The text shows total experience against the level's upper bound, but the bar fills from the
  // previous bound. At 162 the player is 1 past 161 in a level that is 349 - 161 = 188 long, hence
  // 1/188. Exactly 161 still counts as a full level 1.
  const Case cases[] = {
      {0, "1", "0 / 161", 0.0f},
      {161, "1", "161 / 161", 1.0f},
      {162, "2", "162 / 349", 1.0f / 188.0f},
  };
  std::int64_t reached = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exp);
    // Experience is added up by the backend.
    server->GetStore().UpdateStatistics(Account().Id(), {{"exp", c.exp - reached}});
    reached = c.exp;
    bool loaded = false;
    Account().GetStatistics([&] { loaded = true; }, {});
    ASSERT_TRUE(StepUntil([&] { return loaded; }));
    EXPECT_EQ(TextAt(Ui("TopBar/LevelBadge/Level")), c.level);
    EXPECT_EQ(TextAt(Ui("TopBar/LevelBar/EXP")), c.expText);
    EXPECT_NEAR(At(Ui("TopBar/LevelBar/Scrollbar"))->GetComponent<engine::Image>()->fillAmount, c.fill, 1e-4f);
  }
}

TEST_F(MainScreenTest, TheTopBarShowsTheBalancesAndTheNameButtonSignsIn) {
  // The picture behind stands still, so that the screenshot does not depend on the frames the
  // sign-up took.
  At(Ui("Background"))->GetComponent<MainBackground>()->SetEnabled(false);
  const std::string longest = "가나다라마바사아자차카타파하가";  // the 15 characters a name may have
  SignedUp(longest);
  auto* name = At(Ui("TopBar/NameButton/Text"))->GetComponent<engine::Text>();
  EXPECT_EQ(name->text, longest);
  EXPECT_LE(name->PreferredSize(1.0f).x, At(Ui("TopBar"))->GetComponent<TopBar>()->nameWidth) << "it fits its button";
  bool paid = false;
  Account().UpdateSilver(321, [&] { paid = true; }, {});
  ASSERT_TRUE(StepUntil([&] { return paid; }));
  // Compared with the account's balance and not with 321, so that silver held before the payment
  // does not matter.
  EXPECT_EQ(TextAt(Ui("TopBar/Silver")), std::to_string(Account().Silver()));
  EXPECT_EQ(TextAt(Ui("TopBar/Gold")), std::to_string(Account().Gold()));
  Draw();
  Step(200);  // past the toasts
  Save("main-signed-in.png");

  Account().Logout();
  Step(1);
  EXPECT_EQ(TextAt(Ui("TopBar/NameButton/Text")), Localized(TopBar::SIGN_IN));
  EXPECT_EQ(TextAt(Ui("TopBar/Silver")), "0");
  // Earlier sign-ins may have raised the event already, so only a rise above this count shows that
  // the button did something.
  const std::size_t newUsers = CountOf(GameEvent::NEW_USER);
  Press(Ui("TopBar/NameButton"));
  EXPECT_TRUE(StepUntil([&] { return Account().IsLogin() || CountOf(GameEvent::NEW_USER) > newUsers; }))
      << "the button starts a sign-in";
}

}  // namespace
}  // namespace game::testing
