#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/main/MainBackground.h"
#include "tests/game/screens/main/MainScreenFixture.h"

namespace game::testing {
namespace {

// Each window of the main screen opened over it, its panel drawn in the middle of the screen,
// and its picture saved into $NINJA_SCREEN_SHOTS when that names a folder. Every part the
// windows look for is in their templates: no error line.
TEST_F(MainScreenTest, EachWindowOpensWithItsPanelInTheMiddle) {
  // The picture behind stands still, so that the pictures do not depend on the frames the
  // sign-up took.
  At(Ui("Background"))->GetComponent<MainBackground>()->SetEnabled(false);
  SignedUp("painter");
  Draw();
  Step(200);  // past the toasts
  struct Case {
    const char* window;
    const char* opener;  // the button that opens it, or null: shown directly
    const char* closer;  // the button that closes it, or null: hidden directly
    float panelX;        // a spot of bare panel, canvas units right of the screen's middle
  };
  const Case cases[] = {
      {"SettingWindow", "WindowButtons/SettingButton", nullptr, 0.0f},
      {"CreditWindow", "SettingWindow/Background/Credit", "SettingWindow/Background/Close", 590.0f},
      {"NewUserWindow", nullptr, nullptr, -560.0f},
      {"LoginWindow", nullptr, "LoginWindow/Background/Close", -560.0f},
      {"ExitWindow", nullptr, "ExitWindow/Background/Cancel", -520.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    if (c.opener != nullptr) {
      Press(Ui(c.opener));
    } else {
      At(Ui(c.window))->SetActive(true);
    }
    Step(2);
    ASSERT_TRUE(ShownAt(Ui(c.window)));
    const float pixelsPerUnit = static_cast<float>(WIDTH) / 1440.0f;
    EXPECT_TRUE(PanelAt(WIDTH / 2 + static_cast<int>(c.panelX * pixelsPerUnit), HEIGHT / 2));
    Save(("main-" + std::string(c.window) + ".png").c_str());
    if (c.closer != nullptr) {
      Press(Ui(c.closer));
    } else if (c.opener == nullptr) {
      At(Ui(c.window))->SetActive(false);
    }
  }
  EXPECT_EQ(UnexpectedErrors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace game::testing
