// The match's countdowns: the master client's routines that announce every second, the
// handlers every client runs on the announcements, and the master change that hands them on.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/matches/online/MatchTexts.h"
#include "game/matches/online/MultiGameManager.h"
#include "game/matches/online/TrapManager.h"
#include "game/rooms/NetworkVocabulary.h"
#include "game/waiting_room/WatchModes.h"
#include "platform/localization/Localization.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/NetworkView.h"
#include "platform/toast/Toast.h"

namespace game {

namespace mp = platform::multiplayer;
namespace texts = match_texts;
using platform::Localization;

// Calls `method` on all clients, this one included. Without a network view the announcement is
// dropped silently, while the calling routine keeps counting.
template <class... A>
void MultiGameManager::Announce(std::string_view method, A&&... args) {
  if (mp::NetworkView* view = networkView()) view->RPC(method, mp::RpcTarget::All, std::forward<A>(args)...);
}

// ---- The master's routines ----

void MultiGameManager::StartTrapTimer() { StartRoutine(std::string(TRAP_TIMER), TrapTimerRoutine()); }
// Each countdown runs under a name, which is how StopCountdowns finds it later.
void MultiGameManager::StartInitTimer() { StartRoutine(std::string(INIT_TIMER), InitTimerRoutine()); }
void MultiGameManager::StartGameTimer() { StartRoutine(std::string(GAME_TIMER), GameTimerRoutine()); }

// Stops whichever of the three countdowns is running and leaves the time fields as they are.
// EndTimerRoutine is not among them.
void MultiGameManager::StopCountdowns() {
  StopRoutine(TRAP_TIMER);
  StopRoutine(INIT_TIMER);
  StopRoutine(GAME_TIMER);
}

// Counts trapTime down with 0 included: from 3 it announces 3, 2, 1, 0 and takes four seconds,
// then hands over to the init countdown.
engine::Routine MultiGameManager::TrapTimerRoutine() {
  while (trapTime >= 0) {
    Announce(NetworkVocabulary::ON_TRAP_TIMER, trapTime);
    // OnTrapTimer also writes trapTime on this client, so the count falls only if that write
    // happens before this decrement. The init countdown has the same dependency on initTime.
    --trapTime;
    co_await engine::WaitForSeconds{1.0f};
  }
  // The full interval is set here and not inside InitTimerRoutine, so that a new master can enter
  // that routine with a partly used initTime.
  initTime = INIT_INTERVAL;
  StartInitTimer();
}

engine::Routine MultiGameManager::InitTimerRoutine() {
  // Sent again when a new master restarts this countdown; InitGame ignores the repeat once the
  // state is Ready.
  Announce(NetworkVocabulary::INIT_GAME);
  while (initTime >= 0) {
    Announce(NetworkVocabulary::ON_INIT_TIMER, initTime);
    --initTime;
    co_await engine::WaitForSeconds{1.0f};
  }
  gameTime = PLAY_TIME;
  StartGameTimer();
}

engine::Routine MultiGameManager::GameTimerRoutine() {
  while (gameTime >= 0) {
    Announce(NetworkVocabulary::ON_GAME_TIMER, gameTime);
    --gameTime;
    co_await engine::WaitForSeconds{1.0f};
  }
  ClearSpectateMessage();
  Announce(NetworkVocabulary::TIME_OUT);
}

engine::Routine MultiGameManager::EndTimerRoutine() {
  // Counts in a local variable and announces nothing, so a master change does not affect it.
  for (int time = END_INTERVAL; time >= 0; --time) {
    ClearSpectateMessage();
    SetMessage(Localization::Format(texts::END_TIMER, {std::to_string(time)}));
    co_await engine::WaitForSeconds{1.0f};
  }
  const mp::Player* self = Network().LocalPlayer();
  // A player whose out property is true stays in the room; one without it, or a client with no
  // local player, leaves.
  if (self == nullptr || !IsOut(*self)) LeaveRoom();
}

// ---- The announcements, on every client ----

void MultiGameManager::OnTrapTimer(int time) {
  gameState = GameState::Trap;
  TrapManager* traps = trapManager.Get();
  if (traps != nullptr) traps->ShowTrapInstallable();
  // Kept on every client so that a new master can go on from the last second it heard: after 7 it
  // announces 7 again, then 6.
  trapTime = time;
  if (!IsSpectator()) {
    if (traps != nullptr) traps->InitTempTrap(mySpawnPoint);
    const bool installed = traps != nullptr && traps->IsInstalled();
    SetMessage(Localization::Format(
        texts::TRAP_PLAYER,
        {std::to_string(trapTime), Localization::Get(installed ? texts::TRAP_CANCEL : texts::TRAP_INSTALL)}));
    return;
  }
  SetMessage(Localization::Format(texts::TRAP_WATCHER, {std::to_string(trapTime)}));
  if (SpectatorHelper* helper = spectatorHelper.Get()) helper->SetFreeMode();
}

void MultiGameManager::InitGame() {
  // Lets the ninja be created only before the init countdown shows its first second; OnInitTimer
  // then sets Ready and closes this gate.
  if (gameState != GameState::Wait && gameState != GameState::Trap) return;
  if (TrapManager* traps = trapManager.Get()) traps->Clear();
  if (!IsSpectator()) InitNinja();
}

void MultiGameManager::OnInitTimer(int time) {
  initTime = time;
  gameState = GameState::Ready;
  SetMessage(Localization::Format(texts::INIT_TIMER, {std::to_string(time)}));
  if (time == 0) {
    SetMessage({});
    // Removing the start line opens the course at second 0, about one second before the first game
    // timer announcement sets Play.
    if (engine::GameObject* line = startLine.Get()) GetEngine().Destroy(line);
    startLine = nullptr;
  } else if (time > 0 && !IsSpectator()) {
    CameraFollowNinja();
  }
  SpectatorHelper* helper = spectatorHelper.Get();
  // Puts a spectator into tracing mode at seconds above 3, such as 5 and 4. From 3 down the chosen
  // mode is left alone.
  if (time > 3 && IsSpectator() && helper != nullptr && helper->SpecMode != SpectatorHelper::Mode::Tracing) {
    helper->SetTracingMode(1.0f);
  }
}

void MultiGameManager::OnGameTimer(int time) {
  gameState = GameState::Play;
  // The master's gameTime belongs to GameTimerRoutine, so only the other clients copy the
  // announced value, ready to take over.
  if (!Network().IsMasterClient()) gameTime = time;
  if (engine::Text* timer = Timer.Get()) timer->text = std::to_string(Network().IsMasterClient() ? gameTime : time);
}

// ---- The master client changes ----

void MultiGameManager::OnMasterClientSwitched(mp::Player& player) {
  platform::Toast::Show(Localization::Get(texts::MASTER_CHANGED));
  // Everyone sees the toast, but only the new master may start a countdown; otherwise several
  // clients would announce at once.
  if (!player.IsLocal()) return;
  // The state tells which countdown was running, and its time field holds the last announced
  // second. In Wait nothing has been announced yet, so the count starts from whatever the field
  // holds.
  switch (gameState) {
    case GameState::Wait:
      if (IsTrapMode()) {
        StartTrapTimer();
      } else {
        StartInitTimer();
      }
      break;
    case GameState::Trap:
      StartTrapTimer();
      break;
    case GameState::Ready:
      StartInitTimer();
      break;
    case GameState::Play:
      StartGameTimer();
      break;
    // No announced countdown runs in these states, so there is nothing to continue.
    case GameState::End:
    case GameState::TimeOut:
      break;
  }
}

// ---- Labels ----

void MultiGameManager::SetMessage(const std::string& text) {
  if (engine::Text* message = Message.Get()) message->text = text;
}

void MultiGameManager::ClearSpectateMessage() {
  if (engine::Text* message = SpectateMessage.Get()) message->text.clear();
}

}  // namespace game
