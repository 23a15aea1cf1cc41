#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/GameEvent.h"
#include "game/screens/main/MainBackground.h"
#include "platform/events/EventBus.h"
#include "tests/game/screens/main/MainScreenFixture.h"

namespace game::testing {
namespace {

// The update notice over the main screen: its panel in the middle of the screen, its title
// and message filled in, every part it looks for in its template, and its picture saved into
// $NINJA_SCREEN_SHOTS when that names a folder.
TEST_F(MainScreenTest, TheUpdateNoticeDrawsItsPanelAndTexts) {
  At(Ui("Background"))->GetComponent<MainBackground>()->SetEnabled(false);
  SignedUp("painter");
  Draw();
  Step(200);  // past the toasts

  platform::EventBus::Broadcast(GameEvent::OLD_VERSION);
  Step(2);
  ASSERT_TRUE(ShownAt(Ui("UpdateWindow")));
  const float pixelsPerUnit = static_cast<float>(WIDTH) / 1440.0f;
  EXPECT_TRUE(PanelAt(WIDTH / 2 - static_cast<int>(560.0f * pixelsPerUnit), HEIGHT / 2)) << "a 1200 units wide panel";
  EXPECT_EQ(TextAt(Ui("UpdateWindow/Background/Title")), Localized("update_title"));
  EXPECT_EQ(TextAt(Ui("UpdateWindow/Background/Content")), Localized("update_message"));
  EXPECT_EQ(TextAt(Ui("UpdateWindow/Background/Update/Text")), Localized("update"));
  EXPECT_EQ(TextAt(Ui("UpdateWindow/Background/Exit/Text")), Localized("exit"));
  Save("main-UpdateWindow.png");
  EXPECT_EQ(UnexpectedErrors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace game::testing
