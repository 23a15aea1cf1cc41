#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/events/EventBus.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class MainScene;

// The main screen's settings: the client version (a second line for a beta client), the music
// and sound switches, sharing the game (on the desktop the share text goes to the clipboard),
// the web pages, the tutorial, the credits and signing in or out. The window is the template
// TEMPLATE; the credits, the template CREDIT_TEMPLATE, are the canvas's "CreditWindow", which
// opens over it and closes with it.
class SettingWindow : public engine::Component {
 public:
  static constexpr std::string_view TEMPLATE = "UI/Windows/SettingWindow";
  static constexpr std::string_view CREDIT_TEMPLATE = "UI/Windows/CreditWindow";
  // Localization keys: the version line ("{0}" the client version) of a release and of a beta
  // client, and the sign-in button's label.
  static constexpr std::string_view VERSION = "version", BETA_VERSION = "version_beta";
  static constexpr std::string_view SIGN_OUT = "sign_out", SIGN_IN = "sign_in";

  engine::Ref<engine::Text> Version;
  engine::Ref<engine::Toggle> Music, Sound;
  engine::Ref<engine::Text> LogoutText;
  engine::Ref<engine::GameObject> CreditWindow;

  void Show();
  void Hide();
  void MusicChanged();
  void SoundChanged();
  void Share();
  void OpenUrl(std::string_view url);
  void StartTutorial();
  void ShowCreditWindow();
  void HideCreditWindow();
  void LoginOrOut();

  // The subject and the store page, as the share sheet would send it.
  static std::string ShareText();

  // Finds the parts and the credits and wires their listeners.
  void Awake() override;
  void OnDestroy() override;
  static void Register(engine::ComponentRegistry& registry);

 private:
  void WireCredits();
  void OnUserUpdated();

  platform::EventSubscription userUpdated_;
};

}  // namespace game
