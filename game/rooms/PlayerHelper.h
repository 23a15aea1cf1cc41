#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "common/room_keys/RoomKeys.h"

namespace platform::multiplayer {
class Player;
}

namespace game {

// Reads of the player properties of the network vocabulary, for members of the
// current room.
class PlayerHelper {
 public:
  static constexpr std::string_view LEVEL_KEY = common::room_keys::LEVEL;
  static constexpr std::string_view TEAM_KEY = common::room_keys::TEAM;
  static constexpr std::string_view READY_KEY = common::room_keys::READY;
  static constexpr std::string_view ISPLAYER_KEY = common::room_keys::IS_PLAYER;
  static constexpr std::string_view DEATH_KEY = common::room_keys::DEATH;
  static constexpr std::string_view END_KEY = common::room_keys::END;
  static constexpr std::string_view OUT_KEY = common::room_keys::OUT;
  static constexpr std::int32_t RED_TEAM = 0;   // label "A"
  static constexpr std::int32_t BLUE_TEAM = 1;  // label "B"
  static constexpr std::int32_t NO_TEAM = std::numeric_limits<std::int32_t>::min();

  // "isPlayer" of p; true when missing (or not a bool).
  static bool IsPlayer(const platform::multiplayer::Player& player);
  // null: NO_TEAM. Solo: the nickname hash (NO_TEAM without a nickname). A player without any
  // property: NO_TEAM. Otherwise "team"; when missing, 0 (and the local member writes
  // "team" = 0 for itself).
  static std::int32_t GetTeamNumber(bool isSolo, const platform::multiplayer::Player* player);
  static std::int32_t GetMyTeamNumber();
  // "level" of p; 1 when missing.
  static std::int32_t GetLevel(const platform::multiplayer::Player& player);
  static bool IsRedTeam(const platform::multiplayer::Player* player);
  static bool IsBlueTeam(const platform::multiplayer::Player* player);

  // The nickname hash (common::room_keys::NicknameHash, which the room server checks "team"
  // writes with). Every client computes the same value for the same name, so different names
  // give different solo "teams".
  static std::int32_t NicknameHash(std::string_view nickname);
};

}  // namespace game
