#include "common/room_keys/RoomKeys.h"

#include <algorithm>

namespace common::room_keys {

bool IsReserved(std::string_view key) { return std::find(RESERVED.begin(), RESERVED.end(), key) != RESERVED.end(); }

}  // namespace common::room_keys
