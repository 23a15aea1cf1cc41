#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace room_tickets {

// Who a room-server member is: the backend signs it at the player's request, shortly before
// the game connects, and the room server takes the member's identity from it alone.
struct RoomTicket {
  std::string accountId;         // the backend's player id
  std::string displayName;       // becomes the member's nickname
  std::int64_t expiresAtMs = 0;  // milliseconds since the Unix epoch; checked when the member says hello
};

// The key both services hold (HMAC-SHA-512-256); written in settings as 64 hexadecimal digits.
using TicketKey = std::array<unsigned char, 32>;

// The key from its 64 hexadecimal digits; nothing for any other text.
std::optional<TicketKey> ParseTicketKey(std::string_view hex);
// A fresh random key in its written form (for set-up scripts and tests).
std::string NewTicketKeyText();

// The ticket as text: the payload and its authentication code, both URL-safe base64, joined
// by a dot. An account id or display name over 200 bytes is refused (std::invalid_argument);
// within that the text stays under MAX_TICKET_BYTES.
std::string SignTicket(const RoomTicket& ticket, const TicketKey& key);

inline constexpr std::size_t MAX_TICKET_BYTES = 640;

enum class TicketProblem { None, Malformed, BadSignature, Expired };
std::string_view TicketProblemText(TicketProblem problem);

struct TicketCheck {
  TicketProblem problem = TicketProblem::None;
  RoomTicket ticket;  // filled when the problem is None
};

// Checks the text's form and code (in constant time) and that it has not expired at `nowMs`.
TicketCheck VerifyTicket(std::string_view text, const TicketKey& key, std::int64_t nowMs);

}  // namespace room_tickets
