/*
 * Answers questions about the current room by asking the multiplayer service for it on each call,
 * so no state is kept here between calls. Member lists build on Players(), which leaves out
 * spectators; the ready, other and team reads narrow that result further. Without a room each read
 * falls back to a default, so callers need no check of their own.
 */
#include "game/rooms/RoomHelper.h"

#include <algorithm>

#include "game/rooms/NetworkVocabulary.h"
#include "game/rooms/PlayerHelper.h"
#include "platform/multiplayer/MultiplayerService.h"

namespace game {

using platform::multiplayer::MultiplayerService;
using platform::multiplayer::Player;
using platform::multiplayer::Room;

namespace {
const Room* CurrentRoom() { return MultiplayerService::Current().CurrentRoom(); }

const protocol::Value* RoomProperty(std::string_view key) {
  const Room* room = CurrentRoom();
  return room != nullptr ? room->Property(key) : nullptr;
}

// Counts with team mode forced, so even a solo room's players are sorted by "team". A player who
// has some properties but no "team" counts for team 0, while one with no properties counts for
// neither team.
int CountTeam(std::int32_t team) {
  const std::vector<Player*> players = RoomHelper::Players();
  return static_cast<int>(std::count_if(players.begin(), players.end(), [team](const Player* player) {
    return PlayerHelper::GetTeamNumber(false, player) == team;
  }));
}
}  // namespace

RoomHelper::Mode RoomHelper::GameMode() {
  const protocol::Value* mode = RoomProperty(MODE_KEY);
  const std::int32_t* number = mode != nullptr ? mode->GetInt() : nullptr;
  return number != nullptr && *number == 1 ? Mode::Survival : Mode::Racing;
}

std::string_view RoomHelper::GameModeToString() { return GameMode() == Mode::Survival ? "Survival" : "Racing"; }

std::int32_t RoomHelper::GetMapNumber() {
  const protocol::Value* map = RoomProperty(MAP_KEY);
  const std::int32_t* number = map != nullptr ? map->GetInt() : nullptr;
  return number != nullptr ? *number : 0;
}

bool RoomHelper::IsSoloGame() {
  const Room* room = CurrentRoom();
  if (room == nullptr || room->CustomProperties().empty()) return true;
  const protocol::Value* isTeam = room->Property(ISTEAM_KEY);
  const bool* flag = isTeam != nullptr ? isTeam->GetBool() : nullptr;
  return flag == nullptr || !*flag;
}

int RoomHelper::MaxPlayers() {
  const Room* room = CurrentRoom();
  // The room's maximum includes the spectator seats: a normal room made for 4 players has a
  // maximum of 6 and gives 4 here.
  return room != nullptr ? room->MaxPlayers() - NetworkVocabulary::SPECTATOR_SEATS : 0;
}

std::vector<Player*> RoomHelper::Players() {
  const Room* room = CurrentRoom();
  if (room == nullptr) return {};
  std::vector<Player*> players = room->Players();
  std::erase_if(players, [](const Player* player) { return !PlayerHelper::IsPlayer(*player); });
  return players;
}

std::vector<Player*> RoomHelper::OtherPlayers() {
  std::vector<Player*> players = Players();
  std::erase_if(players, [](const Player* player) { return player->IsLocal(); });
  return players;
}

int RoomHelper::PlayersCount() { return static_cast<int>(Players().size()); }

std::vector<Player*> RoomHelper::ReadyPlayers() {
  std::vector<Player*> players = Players();
  std::erase_if(players, [](const Player* player) {
    // The predicate says whom to drop, so false keeps the master client before its "ready" is even
    // read.
    if (player->IsMasterClient()) return false;
    const protocol::Value* ready = player->Property(PlayerHelper::READY_KEY);
    const bool* flag = ready != nullptr ? ready->GetBool() : nullptr;
    return flag == nullptr || !*flag;
  });
  return players;
}

int RoomHelper::SpectatorsCount() {
  const Room* room = CurrentRoom();
  // With 8 members of whom 6 are players this gives 2. A member whose "isPlayer" is missing counts
  // as a player, not as a spectator.
  return room != nullptr ? room->PlayerCount() - PlayersCount() : 0;
}

int RoomHelper::RedTeamNumber() { return CountTeam(PlayerHelper::RED_TEAM); }
int RoomHelper::BlueTeamNumber() { return CountTeam(PlayerHelper::BLUE_TEAM); }
// One empty team is enough: 3 against 0 gives true, 2 against 1 gives false. Without a room both
// counts are 0, so it is true as well.
bool RoomHelper::IsNoPlayerInTeam() { return RedTeamNumber() == 0 || BlueTeamNumber() == 0; }

game::MatchId RoomHelper::MatchId() {
  const protocol::Value* id = RoomProperty(MATCH_ID_KEY);
  const std::string* text = id != nullptr ? id->GetString() : nullptr;
  return game::MatchId{text != nullptr ? *text : std::string()};
}

}  // namespace game
