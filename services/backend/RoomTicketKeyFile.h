#pragma once

#include <filesystem>

#include "common/room_tickets/RoomTicket.h"

namespace services::backend {

// A key from its file: 64 hexadecimal digits, whitespace around them ignored. Throws
// std::runtime_error naming the file (never its content) when it cannot be read or holds
// anything else.
room_tickets::TicketKey LoadRoomTicketKey(const std::filesystem::path& file);
// The key the room server signs its calls to the backend with; the same format.
room_tickets::TicketKey LoadServiceKey(const std::filesystem::path& file);

}  // namespace services::backend
