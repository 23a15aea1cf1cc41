/*
 * Keeps the lobby's rooms in step with list updates and picks those to show. Update merges the
 * named rooms into a map keyed by name, and Filtered runs RoomFilters::Pass over that map.
 */
#include "game/lobby/RoomCache.h"

#include "game/rooms/NetworkVocabulary.h"

namespace game {
namespace {

using platform::multiplayer::RoomInfo;

// Option 1 wants `key` true, option 2 false; a room without the bool fails both.
bool PassBool(const RoomInfo& room, std::string_view key, int option) {
  if (option == 0) return true;
  const auto found = room.properties.find(std::string(key));
  if (found == room.properties.end()) return false;
  const bool* value = found->second.GetBool();
  return value != nullptr && *value == (option == 1);
}

bool IsSurvival(const RoomInfo& room) {
  const auto found = room.properties.find(std::string(NetworkVocabulary::MODE));
  if (found == room.properties.end()) return false;
  const std::int32_t* mode = found->second.GetInt();
  return mode != nullptr && *mode == 1;
}

}  // namespace

bool RoomFilters::Pass(const RoomInfo& room) const {
  // Option 1 compares with false and option 2 with true, so a room without a mode passes as
  // racing.
  if (mode != 0 && IsSurvival(room) != (mode == 2)) return false;
  return PassBool(room, NetworkVocabulary::IS_TRAP, trap) && PassBool(room, NetworkVocabulary::IS_TEAM, team);
}

void RoomCache::Update(const std::vector<RoomInfo>& rooms) {
  for (const RoomInfo& room : rooms) {
    if (room.isOpen && room.isVisible && !room.removed) {
      rooms_.insert_or_assign(room.name, room);
    } else {
      // Erasing a name that is not cached does nothing, so a closed room may be named repeatedly.
      rooms_.erase(room.name);
    }
  }
}

std::vector<RoomInfo> RoomCache::Filtered(const RoomFilters& filters) const {
  std::vector<RoomInfo> passed;
  for (const auto& [name, room] : rooms_) {
    // The rooms are copied, so the result stays valid after a later Update.
    if (filters.Pass(room)) passed.push_back(room);
  }
  return passed;
}

}  // namespace game
