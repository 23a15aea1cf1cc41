#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/multiplayer/Room.h"

namespace game {

// The lobby's three filters, by option index: 0 keeps every room, 1 the "true" choice, 2 the
// "false" choice. Mode: 1 racing rooms, 2 survival rooms. Trap: 1 rooms with a trap phase, 2
// rooms without. Team: 1 team rooms, 2 solo rooms.
struct RoomFilters {
  int mode = 0;
  int trap = 0;
  int team = 0;

  // Whether `room` passes all three. A room without a bool "isTrap" or "isTeam" fails options
  // 1 and 2 of that filter; "mode" reads as survival only when it holds the int 1.
  bool Pass(const platform::multiplayer::RoomInfo& room) const;
};

// The rooms the lobby knows, by name: each list update replaces or removes the rooms it names.
class RoomCache {
 public:
  // A room that is open, visible and not removed from the list is added or replaces the
  // entry of its name; any other room named in the update is dropped.
  void Update(const std::vector<platform::multiplayer::RoomInfo>& rooms);
  void Clear() { rooms_.clear(); }
  bool Empty() const { return rooms_.empty(); }
  std::size_t Size() const { return rooms_.size(); }
  // The rooms that pass `filters`, in the cache's order (by name).
  std::vector<platform::multiplayer::RoomInfo> Filtered(const RoomFilters& filters) const;

 private:
  std::map<std::string, platform::multiplayer::RoomInfo> rooms_;
};

}  // namespace game
