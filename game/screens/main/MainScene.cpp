/*
 * Drives the main screen: it switches the story season, opens the windows and reacts to backend
 * events about the account and the game's version. Awake finds the parts by name under the canvas
 * and connects buttons and events, Start shows the stored season and starts the music, and Update
 * polls Escape and the loading state. The season is not kept here but read from and written to
 * StorySelection, so each change is followed by UpdateSeason to redraw it. Sign-up and login read
 * a window's field, call the backend and finish in its callback.
 */
#include "game/screens/main/MainScene.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LocalizedText.h"
#include "game/backend/NicknameRule.h"
#include "game/core/GameEvent.h"
#include "game/core/IBackendManager.h"
#include "game/core/Managers.h"
#include "game/core/SceneNames.h"
#include "game/screens/common/ScreenServices.h"
#include "game/screens/common/WindowTemplate.h"
#include "game/screens/inventory/InventoryWindow.h"
#include "game/screens/main/DesktopActions.h"
#include "game/screens/main/MainMessages.h"
#include "game/screens/main/SettingWindow.h"
#include "game/screens/main/UpdateWindow.h"
#include "game/screens/ranks/ScoreWindow.h"
#include "game/screens/shop/ShopWindow.h"
#include "game/single_player/StorySelection.h"
#include "platform/localization/Localization.h"
#include "platform/toast/Toast.h"

namespace game {

namespace msg = main_messages;

// Seasons count from 0 in this class but from 1 in the keys, so season 0 gives "season1".
std::string MainScene::SeasonKey(std::int32_t season) { return "season" + std::to_string(season + 1); }

// StorySelection counts from 1, so this subtracts one and SetSeason adds it back. Going through
// this pair keeps the offset in one place: a stored 2 is season 1 here and is written back as 2.
std::int32_t MainScene::Season() { return StorySelection::Season() - 1; }

void MainScene::SetSeason(std::int32_t season) { StorySelection::SetSeason(season + 1); }

// Wiring comes first, so the parts are in place before an event can ask for a window. The handlers
// capture this object and so rely on the subscriptions being held as its members.
void MainScene::Awake() {
  WireScreen();
  oldVersion_ = platform::EventSubscription(GameEvent::OLD_VERSION, [this] { ShowUpdateWindow(); });
  newUser_ = platform::EventSubscription(GameEvent::NEW_USER, [this] { ShowNewUserWindow(); });
  pcLogin_ = platform::EventSubscription(GameEvent::PC_LOGIN, [this] { ShowLoginWindow(); });
  // Signed in since (a tester's custom id) to an account that has its name: the nickname the
  // device's new account asked for is not needed, and its window would cover the screen.
  userUpdated_ = platform::EventSubscription(GameEvent::USER_UPDATED, [this] {
    const IBackendManager* backend = Managers::CurrentBackend();
    engine::GameObject* window = NewUserWindow.Get();
    if (backend != nullptr && backend->IsLogin() && window != nullptr) window->SetActive(false);
  });
}

// Parts are found by their names and paths, so renaming an object in the built scene has to be
// matched here. Without a canvas nothing at all is wired, including the sign-up, login and exit
// windows, which are reached through their own references.
void MainScene::WireScreen() {
  engine::GameObject* canvas = Canvas.Get();
  if (canvas == nullptr) return;
  SeasonText = screens::PartOf<engine::LocalizedText>(*canvas, "SeasonText");
  if (engine::LocalizedText* title = SeasonText.Get()) title->SetKey(SeasonKey(Season()));
  // The objects are numbered from 1 while the array starts at 0: Seasons[0] holds "Season1".
  for (std::size_t i = 0; i < Seasons.size(); ++i)
    Seasons[i] = screens::PartOf(*canvas, "Season" + std::to_string(i + 1));
  screens::OnClick(*canvas, "PrevSeason", [this] { PrevSeason(); });
  screens::OnClick(*canvas, "NextSeason", [this] { NextSeason(); });
  // The round buttons open the windows of the canvas.
  if (auto* shop = screens::PartOf<ShopWindow>(*canvas, "ShopWindow")) {
    screens::OnClick(*canvas, "WindowButtons/ShopButton", [shop] { shop->Show(); });
  }
  // A canvas without this window simply leaves its button without a listener. The plain pointer in
  // the listener assumes that the window lives as long as the button; both are under the same
  // canvas.
  if (auto* inventory = screens::PartOf<InventoryWindow>(*canvas, "InventoryWindow")) {
    screens::OnClick(*canvas, "WindowButtons/InventoryButton", [inventory] { inventory->Show(); });
  }
  if (auto* score = screens::PartOf<ScoreWindow>(*canvas, "ScoreWindow")) {
    screens::OnClick(*canvas, "WindowButtons/RankButton", [score] { score->Show("rank"); });
  }
  if (auto* setting = screens::PartOf<SettingWindow>(*canvas, "SettingWindow")) {
    screens::OnClick(*canvas, "WindowButtons/SettingButton", [setting] { setting->Show(); });
  }

  // This window and the two below hang on references set from outside, and each is wired only if
  // it exists. Their controls are found under "Background", the same prefix that Field uses.
  if (engine::GameObject* window = NewUserWindow.Get()) {
    if (auto* field = screens::PartOf<engine::InputField>(*window, "Background/InputField")) {
      screens::WireInputField(*field);
    }
    screens::OnClick(*window, "Background/Confirm", [this] { CreateUser(); });
  }
  if (engine::GameObject* window = LoginWindow.Get()) {
    if (auto* field = screens::PartOf<engine::InputField>(*window, "Background/IdField")) {
      screens::WireInputField(*field);
    }
    screens::OnClick(*window, "Background/Close", [this] { HideLoginWindow(); });
    screens::OnClick(*window, "Background/Confirm", [this] { Login(); });
  }
  if (engine::GameObject* window = ExitWindow.Get()) {
    screens::OnClick(*window, "Background/Cancel", [this] { HideExitWindow(); });
    screens::OnClick(*window, "Background/Exit", [this] { ExitGame(); });
  }
}

void MainScene::OnDestroy() {
  oldVersion_.Reset();
  newUser_.Reset();
  pcLogin_.Reset();
}

void MainScene::Start() {
  UpdateSeason();
  // Both the manager and its settings part may be absent, in which case the screen starts without
  // music.
  if (Managers* managers = Managers::Instance(); managers != nullptr && managers->Setting) {
    managers->Setting->PlayMusic(SettingManager::MusicSort::Main);
  }
}

// Showing the exit window only activates it, so pressing Escape again while it is open changes
// nothing. The loading circle follows the backend's flag each frame, so code that raises the flag
// need not know about the circle; without a backend the circle is hidden.
void MainScene::Update() {
  if (engine::Input::GetKeyDown(engine::Key::Escape)) ShowExitWindow();
  const IBackendManager* backend = Managers::CurrentBackend();
  if (engine::GameObject* circle = LoadingCircle.Get()) {
    circle->SetActive(backend != nullptr && backend->IsLoading());
  }
}

// The icon group whose index equals the season is shown and the others are hidden. A season
// outside the array would hide them all.
void MainScene::UpdateSeason() {
  const std::int32_t season = Season();
  if (engine::LocalizedText* text = SeasonText.Get()) text->SetKey(SeasonKey(season));
  for (std::size_t i = 0; i < Seasons.size(); ++i) {
    if (engine::GameObject* icons = Seasons[i].Get()) icons->SetActive(static_cast<std::int32_t>(i) == season);
  }
}

void MainScene::PrevSeason() {
  screens::PlayClick();
  // Stepping back from season 0 wraps to the last one, SEASON_COUNT - 1. The new value is stored
  // before UpdateSeason, which reads it back from the store.
  SetSeason(Season() - 1 < 0 ? SEASON_COUNT - 1 : Season() - 1);
  UpdateSeason();
}

void MainScene::NextSeason() {
  screens::PlayClick();
  // The mirror of PrevSeason: from SEASON_COUNT - 1 the next season is 0.
  SetSeason(Season() + 1 >= SEASON_COUNT ? 0 : Season() + 1);
  UpdateSeason();
}

// The field is looked up on each call instead of being kept. A missing window, a missing child and
// a child without an InputField all give null, which callers must check.
engine::InputField* MainScene::Field(const engine::Ref<engine::GameObject>& window, std::string_view name) const {
  engine::GameObject* object = window.Get();
  if (object == nullptr) return nullptr;
  engine::Transform* field = object->transform().Find("Background/" + std::string(name));
  return field != nullptr ? field->gameObject().GetComponent<engine::InputField>() : nullptr;
}

void MainScene::CreateUser() {
  engine::InputField* field = Field(NewUserWindow, "InputField");
  IBackendManager* backend = Managers::CurrentBackend();
  if (field == nullptr || backend == nullptr) return;
  // The text is copied, so the name that was checked is the one sent even if the field changes
  // meanwhile.
  const std::string name = field->text;
  // Check returns the localization key of the reason when it refuses a name, and nothing when the
  // name passes. A refusal leaves the window open for another try, and the backend is not called.
  if (const auto refusal = NicknameRule::Check(name)) {
    platform::Toast::Show(platform::Localization::Get(*refusal));
    return;
  }
  // The answer can come after this screen is gone, so the callback holds a Ref that reads as null
  // then, where a plain `this` would dangle.
  engine::Ref<MainScene> self(this);
  backend->CreateUser(name, [self] {
    MainScene* scene = self.Get();
    if (scene == nullptr) return;  // the screen was left before the answer came
    if (engine::GameObject* window = scene->NewUserWindow.Get()) window->SetActive(false);
    platform::Toast::Show(platform::Localization::Get(msg::TUTORIAL_STARTS));
    Managers::LoadScene(SceneNames::TUTORIAL);
  });
}

void MainScene::Login() {
  engine::InputField* field = Field(LoginWindow, "IdField");
  IBackendManager* backend = Managers::CurrentBackend();
  if (field == nullptr || backend == nullptr) return;
  engine::Ref<MainScene> self(this);
  // The id is passed on as typed, with no check here. The window is hidden only in the callback,
  // so it stays open until then.
  backend->PCLogin(field->text, [self] {
    if (MainScene* scene = self.Get()) scene->HideLoginWindow();
  });
}

// The field is filled with the stored tester id before the window appears. Setting the text
// without notifying keeps the field's change listeners from treating this as typing.
void MainScene::ShowLoginWindow() {
  if (engine::InputField* field = Field(LoginWindow, "IdField")) {
    field->SetTextWithoutNotify(GetEngine().Settings().GetString(SettingManager::TESTER_ID_KEY, ""));
  }
  if (engine::GameObject* window = LoginWindow.Get()) window->SetActive(true);
}

void MainScene::HideLoginWindow() {
  if (engine::GameObject* window = LoginWindow.Get()) window->SetActive(false);
}

void MainScene::ShowNewUserWindow() {
  if (engine::GameObject* window = NewUserWindow.Get()) window->SetActive(true);
}

// Unlike the other windows, which are switched on and off, this one is created from its template
// under the canvas each time the event arrives. The canvas check is needed because its transform
// becomes the parent.
void MainScene::ShowUpdateWindow() {
  engine::GameObject* canvas = Canvas.Get();
  if (canvas == nullptr) return;
  GetEngine().Instantiate(UpdateWindow::TEMPLATE, {}, 0.0f, &canvas->transform());
}

void MainScene::ShowExitWindow() {
  if (engine::GameObject* window = ExitWindow.Get()) window->SetActive(true);
}

void MainScene::HideExitWindow() {
  if (engine::GameObject* window = ExitWindow.Get()) window->SetActive(false);
}

// Quitting goes through DesktopActions, so a run without a window records the request instead of
// ending the program.
void MainScene::ExitGame() { DesktopActions::Quit(); }

void MainScene::Register(engine::ComponentRegistry& registry) { registry.Register<MainScene>("MainScene"); }

}  // namespace game
