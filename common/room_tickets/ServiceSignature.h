#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/room_tickets/RoomTicket.h"

namespace room_tickets {

// The room server's calls to the backend are signed with a key both services hold (a
// TicketKey of its own, in its own file): HMAC-SHA-512-256 over "<unix seconds>\n<body>",
// written as hexadecimal. The backend accepts a call only within SERVICE_CALL_WINDOW_SECONDS
// of its time, and applies each settlement once, so a replayed call changes nothing.
inline constexpr std::int64_t SERVICE_CALL_WINDOW_SECONDS = 300;

std::string SignServiceCall(const TicketKey& key, std::int64_t unixSeconds, std::string_view body);
// The signature's check, in constant time, and the time window around `nowSeconds`.
bool VerifyServiceCall(const TicketKey& key, std::int64_t unixSeconds, std::string_view body,
                       std::string_view signature, std::int64_t nowSeconds);

}  // namespace room_tickets
