/*
 * Presses its way through the settings window and the credits opened over the main screen, then
 * reads back labels, toggles, the copied text and the current scene. Setting gives the full path
 * of a part of the window, which the presses and lookups share. The last fixture replaces the
 * client version, so that the same label can be checked for a beta client.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/core/Deployment.h"
#include "game/screens/main/MainMessages.h"
#include "game/screens/main/SettingWindow.h"
#include "tests/game/screens/main/MainScreenFixture.h"

namespace game::testing {
namespace {

std::string Setting(const std::string& path) { return "MainCanvas/SettingWindow/Background/" + path; }

TEST_F(MainScreenTest, TheSettingsShowTheVersionAndSignOutThroughTheSameButton) {
  SignedUp("settler");
  Press(Ui("WindowButtons/SettingButton"));
  ASSERT_TRUE(ShownAt(Ui("SettingWindow")));
  EXPECT_EQ(TextAt(Setting("Version")), "Ver. " NINJA_CLIENT_VERSION) << "a release client: one line";
  EXPECT_EQ(TextAt(Setting("LoginOrOut/Text")), Localized(SettingWindow::SIGN_OUT));
  Press(Setting("LoginOrOut"));
  ASSERT_TRUE(StepUntil([&] { return !Account().IsLogin(); }));
  // The window has stayed open since the first press, so this passes only if the open window
  // rewrites its label on the sign-out.
  EXPECT_EQ(TextAt(Setting("LoginOrOut/Text")), Localized(SettingWindow::SIGN_IN)) << "USER_UPDATED at the sign-out";
}

TEST_F(MainScreenTest, TheSettingsSwitchSoundShareTheGameAndShowTheCredits) {
  Press(Ui("WindowButtons/SettingButton"));
  SettingManager& settings = *Managers::Instance()->Setting;
  // Both pointers are read again after the window was closed and reopened, so closing has to keep
  // the same toggle objects alive.
  auto* music = At(Setting("Music"))->GetComponent<engine::Toggle>();
  auto* sound = At(Setting("Sound"))->GetComponent<engine::Toggle>();
  EXPECT_TRUE(music->isOn);
  EXPECT_TRUE(sound->isOn);
  music->SetIsOn(false);
  sound->SetIsOn(false);
  EXPECT_FALSE(settings.MusicOn());
  EXPECT_FALSE(settings.SoundOn());
  Press(Setting("Close"));
  // Music goes back on behind the closed window while sound stays off. A window that only kept its
  // old switch positions would show both off at the next opening.
  settings.SetMusicOn(true);
  Press(Ui("WindowButtons/SettingButton"));
  EXPECT_TRUE(music->isOn) << "the switches show the settings at each opening";
  EXPECT_FALSE(sound->isOn);

  Press(Setting("Share"));
  EXPECT_EQ(DesktopActions::CopiedText(),
            Localized(main_messages::SHARE_SUBJECT) + "\n" + Deployment::Values().storePageUrl);
  EXPECT_TRUE(Toasted(Localized(main_messages::SHARE_COPIED)));

  Press(Setting("Credit"));
  ASSERT_TRUE(ShownAt(Ui("CreditWindow")));
  Press(Setting("Close"));
  EXPECT_FALSE(ShownAt(Ui("SettingWindow")));
  EXPECT_FALSE(ShownAt(Ui("CreditWindow"))) << "closing the settings closes the credits";

  // The tutorial button belongs to the window just closed, so it is opened again first. Leaving
  // for another scene comes last.
  Press(Ui("WindowButtons/SettingButton"));
  Press(Setting("Tutorial"));
  EXPECT_TRUE(InScene(SceneNames::TUTORIAL));
}

TEST_F(MainScreenTest, TheCreditsScrollUnderAFinger) {
  Press(Ui("WindowButtons/SettingButton"));
  Press(Setting("Credit"));
  Step(1);
  auto* content = At(Ui("CreditWindow/Background/Scroll/Viewport/Content"))->GetComponent<engine::RectTransform>();
  const float before = content->anchoredPosition.y;
  DragUp(600.0f);
  EXPECT_GT(content->anchoredPosition.y, before + 100.0f) << "the list moved up towards its end";
}

class BetaMainScreenTest : public MainScreenTest {
 protected:
  std::string ClientVersion() const override { return "99.0"; }
};

// Only the account takes the overridden 99.0. The label still prints the compiled-in version, with
// the beta mark on a second line.
TEST_F(BetaMainScreenTest, ABetaClientShowsItsVersionOnTwoLines) {
  SignedUp("tester");
  ASSERT_TRUE(Account().IsBetaVersion());
  Press(Ui("WindowButtons/SettingButton"));
  EXPECT_EQ(TextAt(Setting("Version")), "Ver. " NINJA_CLIENT_VERSION "\n베타버전");
}

}  // namespace
}  // namespace game::testing
