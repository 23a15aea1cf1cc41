/*
 * Gives test servers and clients one shared key, and signs tickets with it that such a server can
 * check.
 */
#include "tests/support/room/TestTickets.h"

#include <atomic>
#include <chrono>

namespace test_support {

const room_tickets::TicketKey& TestTicketKey() {
  // Built once, on first use, even when several threads ask together.
  static const room_tickets::TicketKey key = [] {
    room_tickets::TicketKey bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(0x5A ^ (i * 7));
    return bytes;
  }();
  return key;
}

std::string TestTicketKeyText() {
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string text;
  for (unsigned char byte : TestTicketKey()) {
    // High half first, and two digits even for small bytes: 0x0F becomes "0f".
    text.push_back(DIGITS[byte >> 4]);
    text.push_back(DIGITS[byte & 0x0F]);
  }
  return text;
}

roomserver::ServerConfig WithTestTicketKey(roomserver::ServerConfig config) {
  config.ticketKey = TestTicketKey();
  return config;
}

std::string TestTicket(const std::string& nickname, const std::string& account) {
  static std::atomic<int> accounts{0};
  constexpr std::int64_t HOUR_MS = 3600 * 1000;
  // Wall time, not the room's NowMs, whose origin differs.
  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  room_tickets::RoomTicket ticket;
  // The atomic counter gives concurrent callers different numbers, starting at test-account-1.
  ticket.accountId = account.empty() ? "test-account-" + std::to_string(++accounts) : account;
  ticket.displayName = nickname;
  ticket.expiresAtMs = now + HOUR_MS;
  return room_tickets::SignTicket(ticket, TestTicketKey());
}

}  // namespace test_support
