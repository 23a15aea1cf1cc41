/*
 * Turns a member's loosely typed room properties into plain values, with a default whenever a key
 * is absent or holds another type. Team lookup is the centre: GetMyTeamNumber feeds it the local
 * member and the room's solo state, while the red and blue tests force team mode.
 */
#include "game/rooms/PlayerHelper.h"

#include "game/rooms/RoomHelper.h"
#include "platform/multiplayer/MultiplayerService.h"

namespace game {

using platform::multiplayer::MultiplayerService;
using platform::multiplayer::Player;

std::int32_t PlayerHelper::NicknameHash(std::string_view nickname) { return common::room_keys::NicknameHash(nickname); }

bool PlayerHelper::IsPlayer(const Player& player) {
  const protocol::Value* value = player.Property(ISPLAYER_KEY);
  const bool* flag = value != nullptr ? value->GetBool() : nullptr;
  return flag == nullptr || *flag;
}

std::int32_t PlayerHelper::GetTeamNumber(bool isSolo, const Player* player) {
  if (player == nullptr) return NO_TEAM;
  if (isSolo) return player->NickName().empty() ? NO_TEAM : NicknameHash(player->NickName());
  if (player->CustomProperties().empty()) return NO_TEAM;
  if (const protocol::Value* team = player->Property(TEAM_KEY)) {
    if (const std::int32_t* number = team->GetInt()) return *number;
  }
  // Only the local member's own default is written, so reading someone else's team changes
  // nothing. The 0 returned below equals RED_TEAM, so such a member counts as red.
  if (player->IsLocal()) {
    player->SetCustomProperties({{std::string(TEAM_KEY), protocol::Value(std::int32_t{0})}});
  }
  return 0;
}

std::int32_t PlayerHelper::GetMyTeamNumber() {
  return GetTeamNumber(RoomHelper::IsSoloGame(), MultiplayerService::Current().LocalPlayer());
}

std::int32_t PlayerHelper::GetLevel(const Player& player) {
  const protocol::Value* value = player.Property(LEVEL_KEY);
  const std::int32_t* level = value != nullptr ? value->GetInt() : nullptr;
  return level != nullptr ? *level : 1;
}

bool PlayerHelper::IsRedTeam(const Player* player) { return GetTeamNumber(false, player) == RED_TEAM; }
bool PlayerHelper::IsBlueTeam(const Player* player) { return GetTeamNumber(false, player) == BLUE_TEAM; }

}  // namespace game
