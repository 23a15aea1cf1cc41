/*
 * Plays a ranked race between two players on top of MultiGameManager. Awake closes the room and
 * publishes this client's rating as a player property, Start begins the race or goes straight to
 * the time-out screen, and EndGame turns the first name in endPlayers into new ratings. Both
 * ratings come from the properties of the players in the room, so no result has to be exchanged.
 * EndGame does nothing once gameState is End, so a result is shown and claimed at most once.
 */
#include "game/matches/online/RacingRankManager.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "game/core/SceneNames.h"
#include "game/matches/online/MatchTexts.h"
#include "game/rooms/NetworkVocabulary.h"
#include "game/rooms/PlayerHelper.h"
#include "platform/localization/Localization.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/toast/Toast.h"

namespace game {

namespace mp = platform::multiplayer;
namespace rules = common::matches;
namespace texts = match_texts;
using platform::Localization;

namespace {

// "rank" of the player; a player without a rating has the start rating.
std::int32_t RankOf(const mp::Player& player) {
  const protocol::Value* rank = player.Property(NetworkVocabulary::RANK);
  const std::int32_t* value = rank != nullptr ? rank->GetInt() : nullptr;
  return value != nullptr ? *value : rules::START_RATING;
}

}  // namespace

void RacingRankManager::Awake() {
  PLAY_TIME = RANKED_PLAY_TIME;
  MultiGameManager::Awake();
  mp::MultiplayerService& service = Network();
  // A closed room accepts no further joins, so a seat that falls free cannot be filled by another
  // searching player.
  if (service.IsMasterClient() && service.CurrentRoom() != nullptr) service.CurrentRoom()->SetIsOpen(false);
  InitNetworkSetting();
}

void RacingRankManager::InitNetworkSetting() {
  mp::Player* self = Network().LocalPlayer();
  if (self == nullptr) return;
  const IBackendManager* backend = Backend();
  // The team number is a hash of the nickname, so each player gets a team of his own without any
  // agreement between the clients. Without a backend the start rating is published, the same value
  // RankOf falls back to.
  self->SetCustomProperties(
      {{std::string(PlayerHelper::ISPLAYER_KEY), protocol::Value(true)},
       {std::string(PlayerHelper::TEAM_KEY), protocol::Value(PlayerHelper::NicknameHash(self->NickName()))},
       {std::string(NetworkVocabulary::RANK),
        protocol::Value(backend != nullptr ? backend->Rank() : rules::START_RATING)}});
}

void RacingRankManager::Start() {
  const mp::Room* room = Network().CurrentRoom();
  // PlayerCount includes this client, so 2 means the opponent is present. With 1, or with no room
  // at all, the base Start is skipped.
  if (room != nullptr && room->PlayerCount() > 1) {
    MultiGameManager::Start();
    return;
  }
  // The opponent is already gone.
  TimeOut();
}

void RacingRankManager::EndGame() {
  // Returning on an empty list leaves the state undecided, so a later call can still end the race.
  if (gameState == GameState::End || endPlayers.empty()) return;
  StopRoutine(INIT_TIMER);
  StopRoutine(GAME_TIMER);
  const mp::Room* room = Network().CurrentRoom();
  if (room == nullptr) return;
  const std::string& winnerName = endPlayers.front();
  const mp::Player* winner = nullptr;
  const mp::Player* opponent = nullptr;
  // Players are matched by nickname. A second member with the winner's name fills neither place,
  // so opponent stays null and no result follows.
  for (const mp::Player* member : room->Players()) {
    if (member->NickName() == winnerName) {
      if (winner == nullptr) winner = member;
    } else if (opponent == nullptr) {
      opponent = member;
    }
  }
  if (winner == nullptr || opponent == nullptr) return;  // the opponent has left: no result
  // The winner's rating goes in first, so ratings[0] belongs to the winner and ratings[1] to the
  // loser; the two branches below rely on this order.
  const Rating rating(RankOf(*winner), RankOf(*opponent), Rating::WIN, Rating::LOOSE);
  const auto ratings = rating.GetNewRatings();
  IBackendManager* backend = Backend();
  if (winner->IsLocal()) {
    if (backend != nullptr) {
      backend->UpdateSilver(Match(), rules::RANKED_WIN_SILVER, {}, {});
      backend->UpdateRank(Match(), Rating::Stored(ratings[0]), {}, {});
    }
    ShowEndResult(Localization::Get(texts::WIN), rules::RANKED_WIN_SILVER);
  } else {
    if (backend != nullptr) backend->UpdateRank(Match(), Rating::Stored(ratings[1]), {}, {});
    ShowEndResult(Localization::Get(texts::LOSE), 0);
  }
  gameState = GameState::End;
  Show(EndWindow, true);
}

void RacingRankManager::TimeOut() {
  if (IsGameEnd() || IsTimeOut()) return;
  gameState = GameState::TimeOut;
  Show(TimeOutWindow, true);
}

void RacingRankManager::OnPlayerLeftRoom(mp::Player& player) {
  platform::Toast::Show(Localization::Format(texts::PLAYER_LEFT, {player.NickName()}));
  // Only the window opens here; unlike in TimeOut, gameState stays as it is.
  if (!IsGameEnd()) Show(TimeOutWindow, true);
}

void RacingRankManager::LeaveRoom() {
  leaving_ = true;
  // The main screen follows once the room is left; out of it already, at once.
  if (!Network().InRoom() || !Network().LeaveRoom()) BackToLobby();
}

void RacingRankManager::OnLeftRoom() { BackToLobby(); }

void RacingRankManager::BackToLobby() { LoadSceneOnce(SceneNames::MAIN); }

void RacingRankManager::OnDestroy() {
  MultiGameManager::OnDestroy();
  if (!IsDodge()) return;
  if (IBackendManager* backend = Backend()) backend->DodgeRankPanalty(Match());
}

void RacingRankManager::Register(engine::ComponentRegistry& registry) {
  registry.Register<RacingRankManager>("RacingRankManager");
}

}  // namespace game
