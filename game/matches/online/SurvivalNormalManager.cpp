/*
 * Plays the survival match on every client, using player properties as the shared record. The
 * master's clock ticks choose a sudden attack and send it to all; a failed ninja raises a player's
 * death count, and the resulting property update drives the team totals, the standings and the end
 * check. Both the end check and the solo ranking read the snapshot that Survival() builds. EndGame
 * then runs once on each client, which shows and claims its own result.
 */
#include "game/matches/online/SurvivalNormalManager.h"

#include <algorithm>
#include <random>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/character/Ninja.h"
#include "game/core/SceneNames.h"
#include "game/matches/SuddenAttack.h"
#include "game/matches/SuddenFireAttack.h"
#include "game/matches/online/MatchTexts.h"
#include "game/rooms/NetworkVocabulary.h"
#include "game/rooms/PlayerHelper.h"
#include "game/rooms/RoomHelper.h"
#include "game/waiting_room/WatchModes.h"
#include "platform/localization/Localization.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/NetworkView.h"

namespace game {

namespace mp = platform::multiplayer;
namespace rules = common::matches;
namespace texts = match_texts;
using platform::Localization;

// ---- Creation, the map ----

void SurvivalNormalManager::Awake() {
  PLAY_TIME = SURVIVAL_PLAY_TIME;
  MultiGameManager::Awake();
  RegisterRpc(std::string(NetworkVocabulary::SUDDEN_ATTACK), &SurvivalNormalManager::OnSuddenAttack);
  // If this write is reported back to OnPlayerPropertiesUpdate, it does no harm: a death value of
  // 0 adds nothing to the team totals, and an end value of false puts nobody into endPlayers.
  ResetPlayerProperties();
  UpdateEndPlayersText();
}

void SurvivalNormalManager::ResetPlayerProperties() {
  mp::MultiplayerService& service = Network();
  // Outside a room there is nothing to reset. This matters because OnDestroy calls this too,
  // possibly after the room has been left.
  mp::Player* self = service.InRoom() ? service.LocalPlayer() : nullptr;
  if (self == nullptr) return;
  self->SetCustomProperties({{std::string(PlayerHelper::END_KEY), protocol::Value(false)},
                             {std::string(PlayerHelper::OUT_KEY), protocol::Value(false)},
                             {std::string(PlayerHelper::DEATH_KEY), protocol::Value(std::int32_t{0})}});
}

engine::GameObject* SurvivalNormalManager::InitMap() {
  engine::GameObject* map = MultiGameManager::InitMap();
  // Cleared before the null check, so a map that fails to load leaves no attacks of an earlier one
  // behind.
  suddenAttacks.clear();
  if (map == nullptr) return nullptr;
  // Every client loads the same template, so the attacks are numbered alike everywhere.
  const std::vector<SuddenAttack*> attacks = map->GetComponentsInChildren<SuddenAttack>();
  // The index equals the position in suddenAttacks, which OperateSuddenAttack relies on when it
  // uses the index as a subscript. An inactive object also means an idle attack, so all of them
  // start out available.
  for (std::size_t i = 0; i < attacks.size(); ++i) {
    attacks[i]->index = static_cast<int>(i);
    attacks[i]->gameObject().SetActive(false);
    suddenAttacks.emplace_back(attacks[i]);
  }
  if (suddenAttacks.empty()) engine::Log::Error("Match: the survival map '" + map->Name() + "' has no sudden attacks");
  return map;
}

// ---- The clock and the sudden attacks ----

void SurvivalNormalManager::OnGameTimer(int time) {
  MultiGameManager::OnGameTimer(time);
  // The clock counts down. Above 30 only even values set off an attack, so 34 and 32 do while 33
  // and 31 do not; from 30 on every value does. Only the master draws, otherwise each client would
  // send an attack of its own.
  if (Network().IsMasterClient() && (time <= EVERY_SECOND_FROM || time % 2 == 0)) OperateSuddenAttack();
  if (time == EVERY_SECOND_FROM) {
    SetMessage(Localization::Get(texts::MORE_ATTACKS));
  } else if (time == ATTACKS_MESSAGE_CLEARED_AT) {
    SetMessage({});
  }
}

void SurvivalNormalManager::OperateSuddenAttack() {
  mp::NetworkView* view = networkView();
  if (suddenAttacks.empty() || view == nullptr) return;
  std::vector<int> idle;
  for (const engine::Ref<SuddenAttack>& attack : suddenAttacks) {
    // An attack whose object is gone fails the first test and is never picked.
    if (attack && !attack->gameObject().ActiveSelf()) idle.push_back(attack->index);
  }
  int index = 0;  // every attack is running: the first one again, wherever it is
  if (!idle.empty()) {
    std::uniform_int_distribution<std::size_t> pick(0, idle.size() - 1);
    index = idle[pick(GetEngine().Random())];
  }
  SuddenAttack* attack = suddenAttacks[static_cast<std::size_t>(index)].Get();
  if (attack == nullptr) return;
  const engine::Vec3 position = attack->GetRandomPosition();
  // The coin is tossed only for a SuddenFireAttack; for other attacks the first test fails and
  // false is sent.
  const bool isLeft =
      dynamic_cast<SuddenFireAttack*>(attack) != nullptr && std::bernoulli_distribution(0.5)(GetEngine().Random());
  // All random choices are made before this call and sent as arguments, so the clients need not
  // draw alike. The target includes the master itself, whose own attack therefore also starts
  // through OnSuddenAttack.
  view->RPC(NetworkVocabulary::SUDDEN_ATTACK, mp::RpcTarget::All, index, position, isLeft);
}

void SurvivalNormalManager::OnSuddenAttack(int index, engine::Vec3 position, bool data) {
  // The number comes from another client, so it is searched for rather than used as a subscript;
  // an unknown one ends in the log line below.
  for (const engine::Ref<SuddenAttack>& attack : suddenAttacks) {
    if (attack && attack->index == index) {
      attack->Operate(position, data);
      return;
    }
  }
  engine::Log::Error("Match: the master set off sudden attack " + std::to_string(index) + ", but this map has " +
                     std::to_string(suddenAttacks.size()) + "; ignored");
}

// ---- Deaths ----

std::int32_t SurvivalNormalManager::GetDeath(const mp::Player& player) {
  const protocol::Value* death = player.Property(PlayerHelper::DEATH_KEY);
  const std::int32_t* count = death != nullptr ? death->GetInt() : nullptr;
  return count != nullptr ? *count : 0;
}

void SurvivalNormalManager::OnFailed(Ninja* failed) {
  // The failure may be noticed on several clients, but only the one that owns the ninja goes on,
  // so a death is written once.
  if (failed == nullptr || failed->networkView() == nullptr || !failed->networkView()->IsMine()) return;
  // A ninja in its grace period loses nothing: neither the base handling nor the death count runs.
  if (failed->IsInvincibility() || IsGameEnd()) return;
  MultiGameManager::OnFailed(failed);
  mp::MultiplayerService& service = Network();
  // A ninja the room runs (its player is in the background) counts for the player it is named for.
  mp::Player* counted = nullptr;
  if (!failed->networkView()->IsRoomView()) {
    counted = service.LocalPlayer();
  } else {
    for (mp::Player* player : RoomHelper::Players()) {
      if (player->NickName() == failed->PlayerName) counted = player;
    }
  }
  // A null here means that the named player is no longer among the room's players. Writing to
  // another player's properties is left to the master.
  if (counted == nullptr || (!counted->IsLocal() && !service.IsMasterClient())) return;
  CountDeath(*counted, *failed);
}

void SurvivalNormalManager::CountDeath(mp::Player& player, Ninja& failed) {
  // The new count builds on the stored one: a player with 9 deaths gets 10 here and, in a solo
  // match, is eliminated. A match that began with fewer than two players eliminates nobody.
  const std::int32_t deaths = GetDeath(player) + 1;
  player.SetCustomProperties({{std::string(PlayerHelper::DEATH_KEY), protocol::Value(deaths)}});
  if (IsSolo() && deaths >= rules::ELIMINATION_DEATHS && initialPlayersCount >= 2) {
    // The member is cleared before the object is destroyed, so it does not go on naming a ninja
    // that is gone.
    if (&failed == ninja.Get()) ninja = nullptr;
    Network().Destroy(&failed.gameObject());
    player.SetCustomProperties({{std::string(PlayerHelper::END_KEY), protocol::Value(true)}});
    // When the master counts for another player, its own camera must stay as it is; only the
    // eliminated player's client starts to follow others.
    if (SpectatorHelper* helper = spectatorHelper.Get(); helper != nullptr && player.IsLocal()) {
      helper->SetTracingMode(1.0f);
    }
    return;
  }
  // The respawned ninja's grace period, on every client.
  failed.networkView()->RPC(NetworkVocabulary::SET_INVINCIBILITY, mp::RpcTarget::All);
}

void SurvivalNormalManager::OnPlayerPropertiesUpdate(mp::Player& player, const mp::Properties& changed) {
  // The keys in the order the update holds them ("death", "end", "out").
  for (const auto& [key, value] : changed) {
    if (key == PlayerHelper::OUT_KEY) {
      OnOutChanged();
    } else if (key == PlayerHelper::DEATH_KEY) {
      const std::int32_t* deaths = value.GetInt();
      const std::int32_t team = PlayerHelper::GetTeamNumber(false, &player);
      // Each update adds one, whatever value it carries: going from 3 to 4 adds 1, not 4. The
      // deaths of a player who leaves later therefore remain in the total. The team test also
      // keeps the subscript within the two entries.
      if (!IsSolo() && deaths != nullptr && *deaths > 0 && (team == 0 || team == 1)) ++teamDeaths[team];
      UpdateEndPlayersText();
      // The total above has to be raised first, because CheckGameEnd reads teamDeaths through
      // Survival().
      if (IsBegun() && CheckGameEnd()) EndGame();
    } else if (key == PlayerHelper::END_KEY) {
      const bool* end = value.GetBool();
      // A player's reset ends the handling of the whole update: keys after "end" are skipped.
      if (end == nullptr || !*end) return;
      // A name enters once, and the order of entries is the order of elimination, from which
      // OnDestroy works out a leaver's silver.
      if (std::ranges::find(endPlayers, player.NickName()) == endPlayers.end()) endPlayers.push_back(player.NickName());
      if (SpectatorHelper* helper = spectatorHelper.Get()) helper->ChangeTargetIfNeeded(player.NickName());
      if (IsBegun() && CheckGameEnd()) EndGame();
    }
  }
}

void SurvivalNormalManager::OnPlayerLeftRoom(mp::Player& player) {
  UpdateEndPlayersText();
  MultiGameManager::OnPlayerLeftRoom(player);
}

// ---- The end ----

rules::SurvivalView SurvivalNormalManager::Survival() const {
  // The base class supplies the race view without deaths; the counts are added by matching
  // nicknames. A player without a matching room member is listed with 0 deaths.
  const rules::RaceView race = Race();
  rules::SurvivalView match{.solo = race.solo,
                            .initialPlayersCount = race.initialPlayersCount,
                            .endPlayers = race.endPlayers,
                            .dodgePlayers = race.dodgePlayers,
                            .players = {},
                            .teamDeaths = teamDeaths};
  const std::vector<mp::Player*> members = RoomHelper::Players();
  for (const rules::RacePlayer& player : race.players) {
    const auto member = std::find_if(members.begin(), members.end(),
                                     [&](const mp::Player* p) { return p->NickName() == player.nickname; });
    match.players.push_back({player.nickname, player.team, member != members.end() ? GetDeath(**member) : 0});
  }
  return match;
}

bool SurvivalNormalManager::CheckGameEnd() {
  const rules::EndDecision decision = rules::CheckSurvivalEnd(Survival());
  // The flag is only raised here, not cleared, so that EndGame, called after this check, can
  // choose the draw result by it.
  if (decision.draw) isDraw = true;
  return decision.ended;
}

// The clock running out is a regular end here: the results are taken from the death counts as they
// stand.
void SurvivalNormalManager::TimeOut() { EndGame(); }

void SurvivalNormalManager::EndGame() {
  if (IsGameEnd()) return;
  // Set before anything else, because one elimination sends both a death and an end update, and
  // each of them can lead here.
  gameState = GameState::End;
  // Only the play clock stops, and with it the attacks: a match decided during the trap phase
  // or the start countdown lets those count on.
  StopRoutine(GAME_TIMER);
  if (IsSpectator()) {
    ShowEndResult(std::string(), 0);
  } else {
    if (isDraw) {
      Draw();
    } else if (IsSolo()) {
      SoloResult();
    } else {
      TeamResult();
    }
    // Has to follow the results: TeamResult may still set isDraw, and after a draw the master
    // stays.
    ChangeMaster();
  }
  SetMessage({});
  ClearSpectateMessage();
  UpdateEndOrTimeOutWindows();
  Show(EndWindow, true);
  StartRoutine(std::string(END_TIMER), EndTimerRoutine());
}

void SurvivalNormalManager::SoloResult() {
  const rules::SurvivalPlace place = rules::SoloSurvivalPlace(Survival(), Network().NickName());
  // With a tied value of 2 or more, the word for a shared place goes before the rank; with 1 it is
  // left empty.
  const std::string joint = place.tied >= 2 ? Localization::Get(texts::JOINT) : std::string();
  ShowEndResult(Localization::Format(texts::SURVIVAL_RANK, {joint, std::to_string(place.lowestRank)}), place.silver);
  ClaimSilver(place.silver);
}

void SurvivalNormalManager::TeamResult() {
  switch (rules::SurvivalSideResult(teamDeaths, PlayerHelper::GetMyTeamNumber())) {
    case rules::SideResult::Win:
      WinTeamGame();
      break;
    case rules::SideResult::Loss:
      LoseTeamGame();
      break;
    case rules::SideResult::Draw:
      // Both sides held out alike: a draw that pays everyone.
      isDraw = true;
      ShowEndResult(Localization::Get(texts::DRAW), rules::SURVIVAL_TEAM_SILVER);
      ClaimSilver(rules::SURVIVAL_TEAM_SILVER);
      break;
  }
}

void SurvivalNormalManager::Draw() { ShowEndResult(Localization::Get(texts::DRAW), 0); }

void SurvivalNormalManager::WinTeamGame() {
  ShowEndResult(Localization::Get(texts::WIN), rules::SURVIVAL_TEAM_SILVER);
  ClaimSilver(rules::SURVIVAL_TEAM_SILVER);
}

void SurvivalNormalManager::LoseTeamGame() { ShowEndResult(Localization::Get(texts::LOSE), 0); }

void SurvivalNormalManager::ChangeMaster() {
  mp::MultiplayerService& service = Network();
  if (isDraw || !service.IsMasterClient()) return;
  // The player with the fewest deaths (the first of them) leads the room.
  mp::Player* best = nullptr;
  for (mp::Player* player : RoomHelper::Players()) {
    // The strict comparison keeps the earlier player on equal counts: with 4, 2 and 2 deaths the
    // second player is chosen.
    if (best == nullptr || GetDeath(*player) < GetDeath(*best)) best = player;
  }
  if (best != nullptr && !best->IsLocal()) service.SetMasterClient(*best);
}

void SurvivalNormalManager::UpdateEndPlayersText() {
  std::string standings;
  if (IsSolo()) {
    for (const mp::Player* player : RoomHelper::Players()) {
      // The entry's text must end in a separator of exactly two bytes, since the last two bytes of
      // the finished line are cut off below: "A 1, B 2, " becomes "A 1, B 2".
      standings += Localization::Format(texts::DEATHS_ENTRY, {player->NickName(), std::to_string(GetDeath(*player))});
    }
    // Without the last entry's separator.
    standings = standings.size() < 3 ? std::string() : standings.substr(0, standings.size() - 2);
  } else {
    standings =
        Localization::Format(texts::TEAM_DEATHS, {std::to_string(RedTeamDeath()), std::to_string(BlueTeamDeath())});
  }
  if (engine::Text* text = EndPlayersText.Get()) text->SetLiteral(standings);
}

// ---- Leaving ----

void SurvivalNormalManager::LeaveRoom() {
  leaving_ = true;
  mp::MultiplayerService& service = Network();
  // The ninja is destroyed while this client is still in the room, so the removal can reach the
  // others. The scene change then follows at once, without waiting for OnLeftRoom.
  if (Ninja* own = ninja.Get()) service.Destroy(&own->gameObject());
  ninja = nullptr;
  service.LeaveRoom();
  BackToLobby();
}

void SurvivalNormalManager::BackToLobby() { LoadSceneOnce(SceneNames::LOBBY); }

void SurvivalNormalManager::OnDestroy() {
  MultiGameManager::OnDestroy();
  ResetPlayerProperties();
  // Penalty and pay exclude each other: a deserter returns here and never reaches the elimination
  // silver.
  if (IsDodge()) {
    if (IBackendManager* backend = Backend()) backend->DodgeSilverPenalty(Match());
    return;
  }
  // After a decided match EndGame has already made this client's claim, so a second one must not
  // follow.
  if (IsGameEnd()) return;
  // An eliminated player who leaves before the decision keeps the place his elimination gave him.
  const auto eliminated = std::find(endPlayers.begin(), endPlayers.end(), Network().NickName());
  if (eliminated != endPlayers.end()) {
    // The position counts from 0 in order of elimination: the first player out passes 0, the third
    // passes 2.
    ClaimSilver(rules::EliminatedLeaverSilver(static_cast<int>(eliminated - endPlayers.begin())));
  }
}

void SurvivalNormalManager::Register(engine::ComponentRegistry& registry) {
  registry.Register<SurvivalNormalManager>("SurvivalNormalManager");
}

}  // namespace game
