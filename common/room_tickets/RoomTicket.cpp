/*
 * Creates and checks signed room tickets with libsodium. Signing encodes the ticket into a compact
 * binary payload, computes an authentication code over those bytes and joins both as base64 text.
 * Verifying runs the other way: it limits the size, decodes the base64, checks the code and only
 * then parses the fields and compares the expiry. Encode and Decode must agree on the layout, and
 * signer and verifier must hold the same key.
 */
#include "common/room_tickets/RoomTicket.h"

#include <sodium.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace room_tickets {
namespace {

// The crypto_auth calls take a bare key pointer without a length, so a key of another size would
// be read or written out of bounds.
static_assert(std::tuple_size_v<TicketKey> == crypto_auth_KEYBYTES);

constexpr unsigned char FORMAT_VERSION = 1;
// Must stay at or below 255 to fit the single length byte. Two full fields make a payload of 1 +
// 201 + 201 + 8 = 411 bytes, or 548 base64 characters; with the dot and 43 for the code that is
// 592, under MAX_TICKET_BYTES. Raising this limit means checking that sum again.
constexpr std::size_t MAX_FIELD_BYTES = 200;  // an account id or a display name
constexpr int BASE64 = sodium_base64_VARIANT_URLSAFE_NO_PADDING;

void EnsureSodium() {
  // Initialised once, even with concurrent callers. sodium_init returns 1 when the library was
  // already initialised, hence >= 0; a failure is remembered and makes each later call throw.
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("libsodium could not be initialised");
}

void PutField(std::vector<unsigned char>& out, std::string_view field) {
  if (field.size() > MAX_FIELD_BYTES) {
    throw std::invalid_argument("a room ticket field is longer than " + std::to_string(MAX_FIELD_BYTES) + " bytes");
  }
  out.push_back(static_cast<unsigned char>(field.size()));
  out.insert(out.end(), field.begin(), field.end());
}

// Payload: version, account id and display name (a length byte each), expiry (8 bytes, big end first).
std::vector<unsigned char> Encode(const RoomTicket& ticket) {
  std::vector<unsigned char> out{FORMAT_VERSION};
  PutField(out, ticket.accountId);
  PutField(out, ticket.displayName);
  // Shifting the unsigned form writes the bit pattern unchanged, and Decode casts it back.
  const auto expiry = static_cast<std::uint64_t>(ticket.expiresAtMs);
  for (int shift = 56; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(expiry >> shift));
  return out;
}

std::optional<RoomTicket> Decode(const std::vector<unsigned char>& payload) {
  std::size_t at = 0;
  // Guards each read. `at` never passes the payload's end and `n` is at most 200, so the sum
  // cannot wrap.
  auto take = [&](std::size_t n) { return at + n <= payload.size(); };
  if (!take(1) || payload[at++] != FORMAT_VERSION) return std::nullopt;
  RoomTicket ticket;
  // The field order must match the PutField calls in Encode.
  for (std::string* field : {&ticket.accountId, &ticket.displayName}) {
    if (!take(1)) return std::nullopt;
    const std::size_t size = payload[at++];
    if (size > MAX_FIELD_BYTES || !take(size)) return std::nullopt;
    field->assign(reinterpret_cast<const char*>(payload.data() + at), size);
    at += size;
  }
  if (!take(8)) return std::nullopt;
  std::uint64_t expiry = 0;
  for (int i = 0; i < 8; ++i) expiry = (expiry << 8) | payload[at++];
  // Leftover bytes make the payload invalid, so a ticket must have exactly the encoded length.
  if (at != payload.size()) return std::nullopt;
  ticket.expiresAtMs = static_cast<std::int64_t>(expiry);
  return ticket;
}

std::string ToBase64(const unsigned char* data, std::size_t size) {
  // The length macro includes a terminating NUL, which the resize below cuts off.
  std::string text(sodium_base64_ENCODED_LEN(size, BASE64), '\0');
  sodium_bin2base64(text.data(), text.size(), data, size, BASE64);
  text.resize(text.find('\0'));
  return text;
}

std::optional<std::vector<unsigned char>> FromBase64(std::string_view text) {
  // Base64 decodes to fewer bytes than it has characters, so the text's length is always enough
  // room.
  std::vector<unsigned char> bytes(text.size());
  std::size_t size = 0;
  const char* end = nullptr;
  // Given an `end` pointer, libsodium stops at the first foreign character and still reports
  // success, so `end` has to be compared with the end of the text.
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &size, &end, BASE64) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  bytes.resize(size);
  return bytes;
}

}  // namespace

std::optional<TicketKey> ParseTicketKey(std::string_view hex) {
  TicketKey key{};
  std::size_t size = 0;
  const char* end = nullptr;
  // The length test refuses short and long text up front; the `end` test catches a non-hexadecimal
  // character, where parsing stops early.
  if (hex.size() != key.size() * 2 ||
      sodium_hex2bin(key.data(), key.size(), hex.data(), hex.size(), nullptr, &size, &end) != 0 || size != key.size() ||
      end != hex.data() + hex.size()) {
    return std::nullopt;
  }
  return key;
}

std::string NewTicketKeyText() {
  EnsureSodium();
  TicketKey key{};
  crypto_auth_keygen(key.data());
  // One extra character for the NUL that sodium_bin2hex writes; pop_back removes it, leaving 64
  // digits.
  std::string hex(key.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), key.data(), key.size());
  hex.pop_back();
  return hex;
}

std::string SignTicket(const RoomTicket& ticket, const TicketKey& key) {
  EnsureSodium();
  const std::vector<unsigned char> payload = Encode(ticket);
  std::array<unsigned char, crypto_auth_BYTES> mac{};
  crypto_auth(mac.data(), payload.data(), payload.size(), key.data());
  return ToBase64(payload.data(), payload.size()) + "." + ToBase64(mac.data(), mac.size());
}

std::string_view TicketProblemText(TicketProblem problem) {
  switch (problem) {
    case TicketProblem::None:
      return "valid";
    case TicketProblem::Malformed:
      return "malformed ticket";
    case TicketProblem::BadSignature:
      return "ticket not signed by the backend";
    case TicketProblem::Expired:
      return "ticket expired";
  }
  // Reached only by a value outside the enumerators; without a default case, compilers can warn
  // when a new one is left out above.
  return "unknown ticket problem";
}

TicketCheck VerifyTicket(std::string_view text, const TicketKey& key, std::int64_t nowMs) {
  EnsureSodium();
  TicketCheck check;
  // Set in advance, so each early return below that sets no other problem reports a malformed
  // ticket, including a failed Decode.
  check.problem = TicketProblem::Malformed;
  const std::size_t dot = text.find('.');
  if (text.size() > MAX_TICKET_BYTES || dot == std::string_view::npos) return check;
  const auto payload = FromBase64(text.substr(0, dot));
  const auto mac = FromBase64(text.substr(dot + 1));
  // The code's length must be checked here, since crypto_auth_verify reads crypto_auth_BYTES from
  // it without being told its size.
  if (!payload || !mac || mac->size() != crypto_auth_BYTES) return check;
  if (crypto_auth_verify(mac->data(), payload->data(), payload->size(), key.data()) != 0) {
    check.problem = TicketProblem::BadSignature;
    return check;
  }
  std::optional<RoomTicket> ticket = Decode(*payload);
  if (!ticket) return check;
  // The expiry moment itself is too late: a ticket expiring at 5000 passes at 4999 and fails at
  // 5000.
  if (ticket->expiresAtMs <= nowMs) {
    check.problem = TicketProblem::Expired;
    return check;
  }
  check.problem = TicketProblem::None;
  check.ticket = std::move(*ticket);
  return check;
}

}  // namespace room_tickets
