/*
 * Runs the settings window and opens the credits that lie beside it on the canvas. On waking it
 * finds its parts by path, wires switches and buttons, and subscribes to user updates; Show then
 * refreshes what may have changed since the last opening. Switch changes go to the SettingManager
 * and sign-in requests to the backend, while the sign-in label follows the user event.
 */
#include "game/screens/main/SettingWindow.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/Deployment.h"
#include "game/core/GameEvent.h"
#include "game/core/IBackendManager.h"
#include "game/core/Managers.h"
#include "game/core/SceneNames.h"
#include "game/core/UIHelper.h"
#include "game/screens/common/ScreenServices.h"
#include "game/screens/common/WindowTemplate.h"
#include "game/screens/main/DesktopActions.h"
#include "game/screens/main/MainMessages.h"
#include "game/screens/main/MainScene.h"
#include "platform/localization/Localization.h"
#include "platform/toast/Toast.h"

namespace game {

namespace msg = main_messages;

void SettingWindow::Awake() {
  engine::GameObject& window = gameObject();
  Version = screens::PartOf<engine::Text>(window, "Background/Version");
  LogoutText = screens::PartOf<engine::Text>(window, "Background/LoginOrOut/Text");
  Music = screens::PartOf<engine::Toggle>(window, "Background/Music");
  Sound = screens::PartOf<engine::Toggle>(window, "Background/Sound");
  // A part that was not found leaves its reference null; it is skipped here and again in Show, so
  // the rest of the window still works.
  if (engine::Toggle* music = Music.Get()) {
    screens::WireToggle(*music);
    music->onValueChanged.AddListener([this](bool) { MusicChanged(); });
  }
  if (engine::Toggle* sound = Sound.Get()) {
    screens::WireToggle(*sound);
    sound->onValueChanged.AddListener([this](bool) { SoundChanged(); });
  }
  screens::OnClick(window, "Background/Close", [this] { Hide(); });
  screens::OnClick(window, "Background/Share", [this] { Share(); });
  screens::OnClick(window, "Background/Tutorial", [this] { StartTutorial(); });
  // The address is looked up at each click rather than stored when the button is wired.
  screens::OnClick(window, "Background/Community", [this] { OpenUrl(Deployment::Values().communityUrl); });
  screens::OnClick(window, "Background/Homepage", [this] { OpenUrl(Deployment::Values().homepageUrl); });
  screens::OnClick(window, "Background/Privacy", [this] { OpenUrl(Deployment::Values().privacyUrl); });
  screens::OnClick(window, "Background/Credit", [this] { ShowCreditWindow(); });
  screens::OnClick(window, "Background/LoginOrOut", [this] { LoginOrOut(); });
  WireCredits();
  userUpdated_ = platform::EventSubscription(GameEvent::USER_UPDATED, [this] { OnUserUpdated(); });
}

// The credits are a sibling, not a child, so they are looked up through the parent. BuildMainScene
// puts them on the canvas after this window, so the lookup succeeds only if the window first wakes
// after that. If they are missing, CreditWindow stays null and showing or hiding them does
// nothing.
void SettingWindow::WireCredits() {
  engine::Transform* canvas = transform().Parent();
  engine::Transform* credits = canvas != nullptr ? canvas->Find("CreditWindow") : nullptr;
  if (credits == nullptr) {
    engine::Log::Error("SettingWindow: no \"CreditWindow\" beside it on the canvas; the credits cannot open");
    return;
  }
  CreditWindow = &credits->gameObject();
  screens::OnClick(*CreditWindow, "Background/Close", [this] { HideCreditWindow(); });
  if (auto* scroll = screens::PartOf<engine::ScrollRect>(*CreditWindow, "Background/Scroll")) {
    screens::WireScrollView(*scroll);
  }
}

// The handler captures this, so the subscription has to end with the component.
void SettingWindow::OnDestroy() { userUpdated_.Reset(); }

// Runs on the user event and at the end of Show, which covers changes made before the window first
// woke and subscribed. With no backend the label offers signing in.
void SettingWindow::OnUserUpdated() {
  const IBackendManager* backend = Managers::CurrentBackend();
  if (engine::Text* text = LogoutText.Get()) {
    UIHelper::Localize(*text, std::string(backend != nullptr && backend->IsLogin() ? SIGN_OUT : SIGN_IN));
  }
}

void SettingWindow::Show() {
  screens::PlayClick();
  gameObject().SetActive(true);  // wakes the window the first time, which finds its parts
  const IBackendManager* backend = Managers::CurrentBackend();
  if (engine::Text* text = Version.Get()) {
    const bool beta = backend != nullptr && backend->IsBetaVersion();
    UIHelper::Localize(*text, std::string(beta ? BETA_VERSION : VERSION), {NINJA_CLIENT_VERSION});
  }
  if (const SettingManager* settings = Managers::CurrentSetting()) {
    // Set without notifying: otherwise opening the window would run MusicChanged or SoundChanged,
    // playing a click and writing the setting back.
    if (engine::Toggle* toggle = Music.Get()) toggle->SetIsOnWithoutNotify(settings->MusicOn());
    if (engine::Toggle* toggle = Sound.Get()) toggle->SetIsOnWithoutNotify(settings->SoundOn());
  }
  OnUserUpdated();
}

// Hiding this window alone would leave the credits on screen, since they are not among its
// children.
void SettingWindow::Hide() {
  HideCreditWindow();
  gameObject().SetActive(false);
}

void SettingWindow::MusicChanged() {
  screens::PlayClick();
  SettingManager* settings = Managers::CurrentSetting();
  if (settings != nullptr && Music) settings->SetMusicOn(Music->isOn);
}

void SettingWindow::SoundChanged() {
  // The click sounds under the setting as it was.
  screens::PlayClick();
  SettingManager* settings = Managers::CurrentSetting();
  if (settings != nullptr && Sound) settings->SetSoundOn(Sound->isOn);
}

std::string SettingWindow::ShareText() {
  return platform::Localization::Get(msg::SHARE_SUBJECT) + "\n" + Deployment::Values().storePageUrl;
}

void SettingWindow::Share() {
  screens::PlayClick();
  // The desktop has no share sheet: the message goes to the clipboard for the player to paste.
  DesktopActions::CopyText(ShareText());
  platform::Toast::Show(platform::Localization::Get(msg::SHARE_COPIED));
}

void SettingWindow::OpenUrl(std::string_view url) {
  screens::PlayClick();
  // The qualifier matters: a plain OpenUrl would find this method and call itself without end.
  screens::OpenUrl(url);
}

void SettingWindow::StartTutorial() { Managers::LoadScene(SceneNames::TUTORIAL); }

void SettingWindow::ShowCreditWindow() {
  if (engine::GameObject* credits = CreditWindow.Get()) credits->SetActive(true);
}

void SettingWindow::HideCreditWindow() {
  if (engine::GameObject* credits = CreditWindow.Get()) credits->SetActive(false);
}

// The label is not touched here; it changes when USER_UPDATED reaches OnUserUpdated, so it shows
// the backend's state and not the mere request.
void SettingWindow::LoginOrOut() {
  screens::PlayClick();
  IBackendManager* backend = Managers::CurrentBackend();
  if (backend == nullptr) return;
  if (backend->IsLogin()) {
    backend->Logout();
  } else {
    backend->Login();
  }
}

void SettingWindow::Register(engine::ComponentRegistry& registry) { registry.Register<SettingWindow>("SettingWindow"); }

}  // namespace game
