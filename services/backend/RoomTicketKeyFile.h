#pragma once

#include <filesystem>

#include "common/room_tickets/RoomTicket.h"

namespace services::backend {

// The room-ticket key from its file: 64 hexadecimal digits, whitespace around them ignored.
// Throws std::runtime_error naming the file (never its content) when it cannot be read or
// holds anything else.
room_tickets::TicketKey LoadRoomTicketKey(const std::filesystem::path& file);

}  // namespace services::backend
