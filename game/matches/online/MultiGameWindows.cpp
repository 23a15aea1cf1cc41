// The match's windows: the exit question, the end and time-out windows with their count of
// members gone to the waiting room, and the way back there.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/SceneNames.h"
#include "game/core/UIHelper.h"
#include "game/matches/online/MatchTexts.h"
#include "game/matches/online/MultiGameManager.h"
#include "game/rooms/PlayerHelper.h"
#include "game/screens/common/WindowTemplate.h"
#include "platform/localization/Localization.h"
#include "platform/multiplayer/MultiplayerService.h"

namespace game {

namespace mp = platform::multiplayer;
namespace texts = match_texts;
using platform::Localization;

// An empty reference is skipped, so callers need not check that the scene has the window.
void MultiGameManager::Show(const engine::Ref<engine::GameObject>& window, bool shown) {
  if (window) window->SetActive(shown);
}

// Reads the window's own active flag, which stays true even while a parent object is inactive.
bool MultiGameManager::Shown(const engine::Ref<engine::GameObject>& window) { return window && window->ActiveSelf(); }

void MultiGameManager::SetWindowText(engine::GameObject* window, std::string_view path, const std::string& text) {
  if (window == nullptr) return;
  // A template without this label is left as it is, so a window may omit a part.
  if (auto* label = screens::PartOf<engine::Text>(*window, path)) label->text = text;
}

void MultiGameManager::ShowEndResult(const std::string& title, std::int32_t reward) {
  SetWindowText(EndWindow.Get(), "Background/Title", title);
  SetWindowText(EndWindow.Get(), "Background/Reward", std::to_string(reward));
}

void MultiGameManager::ShowExitWindow() {
  // The title is chosen once, at opening; a change of IsDodge() while the window is up does not
  // alter it.
  SetWindowText(ExitWindow.Get(), "Background/Title",
                Localization::Get(IsDodge() ? texts::EXIT_DODGE : texts::EXIT_REWARD));
  Show(ExitWindow, true);
}

void MultiGameManager::HideExitWindow() { Show(ExitWindow, false); }

// Only raises the "out" property and stays in the room; the property update then leads to
// OnOutChanged, which does the counting.
void MultiGameManager::WaitingForOutRoom() {
  if (mp::Player* self = Network().LocalPlayer()) {
    self->SetCustomProperties({{std::string(PlayerHelper::OUT_KEY), protocol::Value(true)}});
  }
}

void MultiGameManager::UpdateEndOrTimeOutWindows() {
  const mp::Room* room = Network().CurrentRoom();
  if (room == nullptr) return;
  // The order matters to the localized text: members out first, then members present, so two out
  // of four gives "2", "4".
  const std::vector<std::string> counts{std::to_string(OutPlayersCount()), std::to_string(room->PlayerCount())};
  // Both windows are written even while hidden, so whichever opens later already has the current
  // count.
  for (engine::GameObject* window : {EndWindow.Get(), TimeOutWindow.Get()}) {
    auto* label = window != nullptr ? screens::PartOf<engine::Text>(*window, "Background/RoomButton/Text") : nullptr;
    if (label != nullptr) UIHelper::Localize(*label, std::string(texts::ROOM_BUTTON), counts);
  }
}

void MultiGameManager::OnOutChanged() {
  UpdateEndOrTimeOutWindows();
  const mp::Room* room = Network().CurrentRoom();
  // Every client refreshes its labels, but only the master goes on, once the counts are equal,
  // such as 3 out of 3.
  if (Network().IsMasterClient() && room != nullptr && OutPlayersCount() == room->PlayerCount()) BackToRoom();
}

void MultiGameManager::BackToRoom() {
  mp::MultiplayerService& service = Network();
  if (!service.IsMasterClient()) return;
  // Networked objects are destroyed before the level loads, so none of this match's objects carry
  // over into the room scene.
  service.DestroyAll();
  service.LoadLevel(SceneNames::ROOM);
}

}  // namespace game
