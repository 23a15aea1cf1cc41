/*
 * Builds the settings window in code: a panel with title and close button, the version line, two
 * switches and a grid of buttons, each tied to a method of the SettingWindow component. The
 * component is added first because the listeners capture its pointer, and its references are
 * filled as the parts are made. Texts and switches start with placeholders that
 * SettingWindow::Show replaces with current values.
 */
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIBuilder.h"
#include "game/core/Deployment.h"
#include "game/core/UIHelper.h"
#include "game/screens/common/WindowStyle.h"
#include "game/screens/main/CreditWindow.h"
#include "game/screens/main/MainSceneBuild.h"
#include "game/screens/main/SettingWindow.h"

namespace game {
namespace {

using engine::ui::Place;
using screens::WindowStyle;

constexpr float PANEL_WIDTH = 1240.0f, PANEL_HEIGHT = 1620.0f;  // canvas units
// With buttons 540 wide, centres at -290 and 290 leave a gap of 40 between the columns and 60 to
// each side of the 1240 panel. A change to one of these widths needs the others checked.
constexpr float COLUMN_X = 290.0f;                              // the two columns' centres from the middle
constexpr float BUTTON_WIDTH = 540.0f, BUTTON_HEIGHT = 170.0f;

// The place of a button in the grid below the switches: `column` -1 (left), 1 (right) or 0
// (the whole width), `row` counted from the top.
Place GridPlace(int column, int row) {
  // A full-width button spans both columns and the gap between them: 2 * 290 + 540 = 1120, so its
  // edges line up with the rows above. Rows are 200 apart for a height of 170, leaving 30 between
  // them; row 3 lies at -720 - 600 = -1320.
  const float width = column == 0 ? 2.0f * COLUMN_X + BUTTON_WIDTH : BUTTON_WIDTH;
  return {{0.5f, 1.0f},
          {COLUMN_X * static_cast<float>(column), -720.0f - 200.0f * static_cast<float>(row)},
          {width, BUTTON_HEIGHT}};
}

}  // namespace

SettingWindow* SettingWindow::Build(engine::GameObject& canvas) {
  engine::GameObject* window = screens::CreateWindow(canvas, "SettingWindow", {PANEL_WIDTH, PANEL_HEIGHT});
  auto* setting = window->AddComponent<SettingWindow>();
  engine::GameObject& panel = screens::PanelOf(*window);
  screens::CreateTitle(panel, "settings");
  screens::CreateCloseButton(panel, [setting] { setting->Hide(); });

  // Empty until Show writes the version; the box is tall enough for the second line of a beta
  // client.
  engine::Text* version = engine::ui::CreateText(panel, "Version", {{0.5f, 1.0f}, {0.0f, -310.0f}, {1000.0f, 170.0f}},
                                                 "", WindowStyle::BODY_SIZE, WindowStyle::MUTED_TEXT);
  version->lineSpacing = 1.2f;
  setting->Version = version;

  engine::Toggle* music =
      engine::ui::CreateToggle(panel, "Music", {{0.5f, 1.0f}, {-COLUMN_X, -500.0f}, {500.0f, 110.0f}}, "music", true);
  UIHelper::LocalizeLabel(*music, "music");
  // The switch is created on, whatever the saved setting; Show later brings it in line without
  // firing this listener.
  music->onValueChanged.AddListener([setting](bool) { setting->MusicChanged(); });
  setting->Music = music;
  engine::Toggle* sound = engine::ui::CreateToggle(
      panel, "Sound", {{0.5f, 1.0f}, {COLUMN_X, -500.0f}, {500.0f, 110.0f}}, "sound_effects", true);
  UIHelper::LocalizeLabel(*sound, "sound_effects");
  sound->onValueChanged.AddListener([setting](bool) { setting->SoundChanged(); });
  setting->Sound = sound;

  // Unlike the other actions, the web buttons carry a value: each lambda keeps the address as it
  // stands at build time.
  const Deployment& deployment = Deployment::Values();
  screens::CreateActionButton(panel, "Share", GridPlace(-1, 0), "share", [setting] { setting->Share(); });
  screens::CreateActionButton(panel, "Tutorial", GridPlace(1, 0), "tutorial", [setting] { setting->StartTutorial(); });
  screens::CreateActionButton(panel, "Community", GridPlace(-1, 1), "community",
                              [setting, url = deployment.communityUrl] { setting->OpenUrl(url); });
  screens::CreateActionButton(panel, "Homepage", GridPlace(1, 1), "homepage",
                              [setting, url = deployment.homepageUrl] { setting->OpenUrl(url); });
  screens::CreateActionButton(panel, "Privacy", GridPlace(-1, 2), "privacy_policy",
                              [setting, url = deployment.privacyUrl] { setting->OpenUrl(url); });
  screens::CreateActionButton(panel, "Credit", GridPlace(1, 2), "credits", [setting] { setting->ShowCreditWindow(); });
  engine::Button* login = screens::CreateActionButton(
      panel, "LoginOrOut", GridPlace(0, 3), std::string(SIGN_IN), [setting] { setting->LoginOrOut(); },
      WindowStyle::CANCEL);
  // OnUserUpdated rewrites this caption, so the sign-in key given above is only the starting
  // label.
  setting->LogoutText = CaptionOf(*login);

  // The credits open over the settings.
  setting->CreditWindow = BuildCreditWindow(canvas);
  return setting;
}

}  // namespace game
