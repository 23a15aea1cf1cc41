#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/events/EventBus.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class InputField;
class LocalizedText;
}  // namespace engine

namespace game {

// The scene manager of the main screen, the hub between plays: the season of stage icons on
// show, the busy indicator (its LoadingCircle follows the backend's busy flag; a pending scene
// load shows the bootstrap's overlay), music, the back key's exit question, and the windows
// the sign-in chain asks for (a new player's nickname, the custom-id sign-in, the update notice).
class MainScene : public engine::Component {
 public:
  static constexpr int SEASON_COUNT = 2;
  // The windows' templates: the nickname, the custom-id sign-in and the exit question.
  static constexpr std::string_view NEW_USER_TEMPLATE = "UI/Windows/NewUserWindow";
  static constexpr std::string_view LOGIN_TEMPLATE = "UI/Windows/LoginWindow";
  static constexpr std::string_view EXIT_TEMPLATE = "UI/Windows/ExitWindow";

  // The season shown, 0 or 1: process-wide, shared with the story window and the story stage
  // (one selection, StorySelection, which counts seasons from 1).
  static std::int32_t Season();
  static void SetSeason(std::int32_t season);
  // The text table's entry of a season's title: "season{0}" with the season + 1.
  static std::string SeasonKey(std::int32_t season);

  engine::Ref<engine::LocalizedText> SeasonText;
  std::array<engine::Ref<engine::GameObject>, SEASON_COUNT> Seasons;
  engine::Ref<engine::GameObject> LoadingCircle;
  engine::Ref<engine::GameObject> LoginWindow, NewUserWindow, ExitWindow;
  engine::Ref<engine::GameObject> Canvas;  // where the update notice goes

  void CreateUser();  // the nickname window's confirm
  void Login();       // the custom-id window's confirm
  void PrevSeason();
  void NextSeason();
  void ExitGame();
  void ShowExitWindow();
  void HideExitWindow();
  void HideLoginWindow();

  // Finds the canvas's parts, wires its buttons and the windows' buttons and fields, and
  // listens to the sign-in chain.
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  static void Register(engine::ComponentRegistry& registry);

 private:
  void WireScreen();
  void UpdateSeason();
  void ShowUpdateWindow();
  void ShowNewUserWindow();
  void ShowLoginWindow();
  engine::InputField* Field(const engine::Ref<engine::GameObject>& window, std::string_view name) const;

  platform::EventSubscription oldVersion_, newUser_, pcLogin_, userUpdated_;
};

}  // namespace game
