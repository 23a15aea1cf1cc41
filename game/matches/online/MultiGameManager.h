#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/matches/RaceRules.h"
#include "engine/base/Vector.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/IBackendManager.h"
#include "platform/events/EventBus.h"
#include "platform/multiplayer/NetworkBehaviour.h"

namespace engine {
class Animator;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class GameController;
class Ninja;
class SpectatorHelper;
class TrapManager;

// The match flow every online match shares, the base of the match scenes' managers. Every client
// of the room runs its own copy: the master client counts the phases down and announces each
// second by remote calls ("TrapTimer", "InitTimer", "GameTimer"; any client takes them over when
// it becomes the master), every client loads the map, spawns its own ninja, announces its
// finish through the server (so all record finishes in one order), respawns after a failure,
// watches when it has no ninja, and shows the exit, end and time-out windows. The subclasses
// decide when a match ends and what the client claims from the backend for it; the room server
// decides and pays what is due, so every claim names the match ("matchId").
//
// State: Wait -> (Trap) -> Ready -> Play -> End, or TimeOut when the clock runs out undecided.
// The component sits on the root of the scene's canvas template, beside its network view and
// the SpectatorHelper; it finds its parts when it wakes and starts the match in its first frame.
class MultiGameManager : public platform::multiplayer::NetworkBehaviour {
 public:
  enum class GameState : std::int32_t { Wait = 0, Trap = 1, Ready = 2, Play = 3, End = 4, TimeOut = 5 };

  static constexpr std::string_view TRAP_TIMER = "TrapTimer", INIT_TIMER = "InitTimer", GAME_TIMER = "GameTimer",
                                    END_TIMER = "EndTimer";
  static constexpr int TRAP_INTERVAL = 15;  // first value of the trap-phase countdown, seconds
  static constexpr int INIT_INTERVAL = 5;   // first value of the start countdown, seconds
  static constexpr int END_INTERVAL = 10;   // first value of the automatic-leave countdown, seconds
  static constexpr float DELAY = 0.5f;      // unscaled seconds between a watcher's accepted attack presses
  static constexpr std::string_view BLIND_TRIGGER = "Blind", BLIND_DEFAULT_STATE = "Default";

  // Parts (found when the component wakes; the camera rig and the controls are set by the scene).
  engine::Ref<GameController> Controller;
  engine::Ref<engine::GameObject> CamGO;  // Camera + FollowCamera
  engine::Ref<engine::Text> Message, SpectateMessage, Timer, EndPlayersText;
  engine::Ref<engine::GameObject> EndWindow, TimeOutWindow, ExitWindow;
  engine::Ref<engine::Animator> blindPanel;  // "Panel/Blind"
  engine::Ref<SpectatorHelper> spectatorHelper;
  engine::Ref<TrapManager> trapManager;

  GameState gameState = GameState::Wait;
  int PLAY_TIME = 180;  // seconds of play; each subclass sets its own before the base set-up
  engine::Ref<Ninja> ninja;
  int initialPlayersCount = 0;
  engine::Vec3 mySpawnPoint;
  engine::Ref<engine::GameObject> startLine;  // gone once the start countdown reached 0
  int trapTime = 0, initTime = 0, gameTime = 0;
  bool isDraw = false;
  std::vector<std::string> endPlayers;    // finishers, in the server's order
  std::vector<std::string> dodgePlayers;  // everyone who left during the match, spectators too
  double LastPressedTime = -DELAY;        // unscaled seconds of a watcher's last accepted attack press

  bool IsPlayerEnd() const;
  bool IsGameEnd() const;
  bool IsTimeOut() const;
  bool IsGameStarted() const { return !startLine; }
  static bool IsTrapMode();
  static bool IsOut(const platform::multiplayer::Player& player);
  static int OutPlayersCount();
  int EndOrDodgePlayersCount() const;
  bool IsDodge() const;
  bool IsSpectator() const;  // this client has no ninja of its own in this match
  // The match as the rules of common/matches read it: the players still in the room (leavers
  // excluded), the finishers and the leavers.
  common::matches::RaceView Race() const;
  // The match the room server announced; the claims name it.
  const MatchId& Match() const { return match_; }

  // Remote calls.
  void OnTrapTimer(int time);
  void InitGame();
  void OnInitTimer(int time);
  virtual void OnGameTimer(int time);
  void OnPlayerEnd(std::string endPlayerName);
  virtual void TimeOut() = 0;

  // Buttons.
  void ShowExitWindow();
  void HideExitWindow();
  void WaitingForOutRoom();
  virtual void LeaveRoom() = 0;
  virtual void BackToLobby() = 0;

  virtual engine::GameObject* InitMap();
  virtual void UpdateEndPlayersText() = 0;
  virtual void EndGame() = 0;
  virtual bool CheckGameEnd() = 0;
  void OnSuccess(const std::string& playerName);
  virtual void OnFailed(Ninja* failed);
  void OnBlind();

  void StartGame();
  void ResetRandomMap();
  void InitNinja();
  void CameraFollowNinja();
  void UpdateEndOrTimeOutWindows();
  void BackToRoom();
  engine::Routine EndTimerRoutine();

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  void OnLeftRoom() override;
  void OnMasterClientSwitched(platform::multiplayer::Player& player) override;
  void OnDisconnected(platform::multiplayer::DisconnectCause cause) override;
  void OnPlayerLeftRoom(platform::multiplayer::Player& player) override;
  void OnRoomPropertiesUpdate(const platform::multiplayer::Properties& changed) override;
  void OnEvent(const platform::multiplayer::EventData& event) override;

 protected:
  // "TrapTimer": the trap phase's countdown, then the start countdown.
  engine::Routine TrapTimerRoutine();
  engine::Routine InitTimerRoutine();
  engine::Routine GameTimerRoutine();
  void StartTrapTimer();
  void StartInitTimer();
  void StartGameTimer();
  void StopCountdowns();
  // Sends a countdown's announcement to every client, this one at once.
  template <class... A>
  void Announce(std::string_view method, A&&... args);
  void SetMessage(const std::string& text);
  void ClearSpectateMessage();
  // The text of the child `path` of `window`, when it has one.
  static void SetWindowText(engine::GameObject* window, std::string_view path, const std::string& text);
  // The end window's "Title" and "Reward".
  void ShowEndResult(const std::string& title, std::int32_t reward);
  // A member's "out" changed: both windows count it, and the master brings the room back to
  // the waiting room once every member is out.
  void OnOutChanged();
  // Claims `amount` silver for this match, once per match: a later claim is dropped. A paid
  // claim is toasted.
  void ClaimSilver(std::int32_t amount);
  bool IsSolo() const { return solo_; }
  // The first frame has read the room: initialPlayersCount and the players' parts are set.
  bool IsBegun() const { return begun_; }
  static void Show(const engine::Ref<engine::GameObject>& window, bool shown);
  static bool Shown(const engine::Ref<engine::GameObject>& window);
  IBackendManager* Backend() const;
  // Loads `scene` once: a later request (the room's own departure after a leave) is dropped.
  void LoadSceneOnce(std::string_view scene);

  bool leaving_ = false;  // this client asked to leave the room
  bool paid_ = false;     // this client has claimed its silver for the match

 private:
  void InitSpawnPoint(engine::GameObject& map);
  void InitCamera(engine::GameObject& map);
  void TryTeleport();
  void WatcherControls();
  bool AcceptWatcherPress();

  MatchId match_;
  bool isSpectator_ = false;
  bool solo_ = true;
  bool begun_ = false;
  bool sceneRequested_ = false;
  platform::EventSubscription blindListener_;
};

}  // namespace game
