#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "common/room_keys/RoomKeys.h"
#include "game/core/IBackendManager.h"

namespace platform::multiplayer {
class Player;
}

namespace game {

// Reads of the current room's cached properties (the room of the multiplayer service of the
// engine running the current frame). Without a room they read as an empty solo racing room.
class RoomHelper {
 public:
  enum class Mode : std::int32_t { Racing = 0, Survival = 1 };

  static constexpr std::string_view MODE_KEY = common::room_keys::MODE;
  static constexpr std::string_view MAP_KEY = common::room_keys::MAP;
  static constexpr std::string_view ISTEAM_KEY = common::room_keys::IS_TEAM;
  static constexpr std::string_view PLAYERS_KEY = common::room_keys::PLAYERS;
  static constexpr std::string_view MATCH_ID_KEY = common::room_keys::MATCH_ID;

  // Survival when "mode" holds the int 1; otherwise (missing, another value) racing.
  static Mode GameMode();
  static std::string_view GameModeToString();  // "Racing" or "Survival"
  static std::int32_t GetMapNumber();          // "map", 0 when missing
  // True without a room, without properties or without "isTeam"; otherwise not "isTeam".
  static bool IsSoloGame();
  // The player capacity: the room's maximum occupancy − 2.
  static int MaxPlayers();
  // Members for whom PlayerHelper::IsPlayer holds, in ascending actor number.
  static std::vector<platform::multiplayer::Player*> Players();
  static std::vector<platform::multiplayer::Player*> OtherPlayers();
  static int PlayersCount();
  // Players that are the master client or hold "ready" = true.
  static std::vector<platform::multiplayer::Player*> ReadyPlayers();
  static int SpectatorsCount();  // members − PlayersCount
  static int RedTeamNumber();    // players whose GetTeamNumber(false, p) is 0
  static int BlueTeamNumber();   // ... is 1
  static bool IsNoPlayerInTeam();
  // The running match as the room server named it at its start ("matchId"); empty when the
  // room has none.
  static game::MatchId MatchId();
};

}  // namespace game
