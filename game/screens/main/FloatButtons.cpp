/*
 * Runs a button that pops up two ways into online play, and closes them again on a press
 * elsewhere. ShowOrHide checks the player's state before toggling the pair, Update animates its
 * growth, and LateUpdate watches for presses outside. The ranked path may need a server connection
 * first: the click starts it and raises the backend's loading flag, and the connection callbacks
 * lower the flag again. isShown and popped_ carry the state between these steps.
 */
#include "game/screens/main/FloatButtons.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/core/IBackendManager.h"
#include "game/core/Managers.h"
#include "game/core/SceneNames.h"
#include "game/ranked/RankGameWindow.h"
#include "game/screens/common/ScreenServices.h"
#include "game/screens/common/WindowTemplate.h"
#include "game/screens/main/MainMessages.h"
#include "platform/localization/Localization.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/toast/Toast.h"

namespace game {

namespace msg = main_messages;

void FloatButtons::Awake() {
  engine::GameObject& root = gameObject();
  pair = screens::PartOf(root, "Pair");
  screens::OnClick(root, "OnlineButton", [this] { ShowOrHide(); });
  screens::OnClick(root, "Pair/NormalButton", [this] { OnNormalClicked(); });
  screens::OnClick(root, "Pair/RankButton", [this] { OnRankClicked(); });
  // isShown is a registered field, so the pair's active state is brought in line with it here
  // instead of being assumed hidden.
  if (engine::GameObject* buttons = pair.Get()) buttons->SetActive(isShown);
}

// The checks run in order and the first that fails decides the toast: stage 2 is refused, stage 3
// passes, and a silver balance of 0 passes while -1 does not. They come before the toggle, so they
// also apply to a press while the pair is open.
void FloatButtons::ShowOrHide() {
  screens::PlayClick();
  IBackendManager* backend = Managers::CurrentBackend();
  if (backend == nullptr || !backend->IsLogin()) {
    platform::Toast::Show(platform::Localization::Get(msg::PLEASE_SIGN_IN));
  } else if (backend->Stage() < REQUIRED_STAGE) {
    platform::Toast::Show(platform::Localization::Get(msg::NEEDS_STAGE_THREE));
  } else if (backend->Silver() < 0) {
    platform::Toast::Show(platform::Localization::Get(msg::NEEDS_SILVER));
  } else if (isShown) {
    Hide();
  } else {
    Show();
  }
}

void FloatButtons::OnNormalClicked() {
  screens::PlayClick();
  IBackendManager* backend = Managers::CurrentBackend();
  if (backend == nullptr) return;
  // The answer arrives through a callback that captures nothing of this component, so it does not
  // depend on the button still existing.
  backend->CheckDeviceId([](bool sameDevice) {
    if (sameDevice) Managers::LoadScene(SceneNames::LOBBY);
  });
}

void FloatButtons::OnRankClicked() {
  screens::PlayClick();
  IBackendManager* backend = Managers::CurrentBackend();
  if (backend == nullptr) return;
  // A rank of 0 is treated as not loaded yet: the statistics are requested and the player has to
  // press again afterwards. With a rank, the window opens at once if the connection is ready;
  // otherwise OnConnectedToMaster opens it later.
  if (backend->Rank() != 0) {
    if (Network().IsConnectedAndReady()) {
      if (RankGameWindow* window = rankGameWindow.Get()) window->Show();
      return;
    }
    backend->ConnectToRoomServer();
    platform::Toast::Show(platform::Localization::Get(msg::CONNECTING_RANK_SERVER));
    // The flag stays up while the connection is pending; OnConnectedToMaster and OnDisconnected
    // both clear it, so success and failure each end the wait.
    backend->SetIsLoading(true);
    return;
  }
  platform::Toast::Show(platform::Localization::Get(msg::RANK_LOADING));
  backend->GetStatistics({}, [] { platform::Toast::Show(platform::Localization::Get(msg::RANK_LOAD_FAILED)); });
}

void FloatButtons::OnConnectedToMaster() {
  if (RankGameWindow* window = rankGameWindow.Get()) window->Show();
  if (IBackendManager* backend = Managers::CurrentBackend()) backend->SetIsLoading(false);
}

void FloatButtons::OnDisconnected(platform::multiplayer::DisconnectCause) {
  if (IBackendManager* backend = Managers::CurrentBackend()) backend->SetIsLoading(false);
}

void FloatButtons::Show() {
  isShown = true;
  // Resetting the progress is what restarts the growth in Update, which does nothing once it has
  // reached 1.
  popped_ = 0.0f;
  if (engine::GameObject* buttons = pair.Get()) buttons->SetActive(true);
}

void FloatButtons::Hide() {
  isShown = false;
  if (engine::GameObject* buttons = pair.Get()) buttons->SetActive(false);
}

void FloatButtons::Update() {
  engine::GameObject* buttons = pair.Get();
  if (buttons == nullptr || popped_ >= 1.0f) return;
  // Progress is capped at 1 so a long frame cannot overshoot the full size. After 0.06 s of the
  // 0.12 s it is 0.5, giving a scale of 0.6 + 0.4 * 0.5 = 0.8.
  popped_ = std::min(1.0f, popped_ + engine::Time::UnscaledDeltaTime() / POP_SECONDS);
  const float scale = 0.6f + 0.4f * popped_;
  buttons->transform().SetLocalScale({scale, scale});
}

void FloatButtons::LateUpdate() {
  if (!isShown) return;
  engine::Vec2 point;
  // The mouse counts only in the frame of the press, whereas a touch is tested in every frame it
  // lasts. With neither there is no point to test.
  if (engine::Input::GetMouseButtonDown()) {
    point = engine::Input::MousePosition();
  } else if (engine::Input::TouchCount() > 0) {
    point = engine::Input::GetTouch(0).position;
  } else {
    return;
  }
  if (Outside(point)) Hide();
}

// The point is converted to this object's local space before the test. A missing rectangle or a
// failed conversion counts as outside, so the pair closes. A press on the online button has to
// count as inside, or the pair could be hidden here and reopened by the click.
bool FloatButtons::Outside(engine::Vec2 screenPoint) const {
  const auto* rect = GetComponent<engine::RectTransform>();
  const std::optional<engine::Vec2> local = engine::UISystem::Of(GetEngine()).ScreenToLocal(gameObject(), screenPoint);
  return rect == nullptr || !local || !rect->Rect().Contains(*local);
}

void FloatButtons::Register(engine::ComponentRegistry& registry) {
  registry.Register<FloatButtons>(
      "FloatButtons", [](engine::FieldList<FloatButtons>& fields) { fields.Add("isShown", &FloatButtons::isShown); });
}

}  // namespace game
