/*
 * Signs and checks calls with a keyed MAC that covers the call's time as well as its body. Signing
 * and verifying both build the MAC through the same helper, so the two sides hash the same bytes.
 * Verifying tests the time window first, then the hexadecimal form, and computes a MAC only for
 * input that passes both.
 */
#include "common/room_tickets/ServiceSignature.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace room_tickets {
namespace {

std::array<unsigned char, crypto_auth_BYTES> Mac(const TicketKey& key, std::int64_t unixSeconds,
                                                 std::string_view body) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
  // The newline ends the digits: without it, time 12 with body "3" would hash the same bytes as
  // time 123 with an empty body.
  const std::string prefix = std::to_string(unixSeconds) + "\n";
  crypto_auth_hmacsha512256_state state;
  crypto_auth_hmacsha512256_init(&state, key.data(), key.size());
  crypto_auth_hmacsha512256_update(&state, reinterpret_cast<const unsigned char*>(prefix.data()), prefix.size());
  crypto_auth_hmacsha512256_update(&state, reinterpret_cast<const unsigned char*>(body.data()), body.size());
  std::array<unsigned char, crypto_auth_BYTES> mac{};
  crypto_auth_hmacsha512256_final(&state, mac.data());
  return mac;
}

}  // namespace

std::string SignServiceCall(const TicketKey& key, std::int64_t unixSeconds, std::string_view body) {
  const auto mac = Mac(key, unixSeconds, body);
  // sodium_bin2hex also writes a terminating zero, so 32 MAC bytes need 65 characters, of which 64
  // are kept.
  std::string hex(mac.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), mac.data(), mac.size());
  hex.pop_back();
  return hex;
}

bool VerifyServiceCall(const TicketKey& key, std::int64_t unixSeconds, std::string_view body,
                       std::string_view signature, std::int64_t nowSeconds) {
  if (unixSeconds < nowSeconds - SERVICE_CALL_WINDOW_SECONDS ||
      unixSeconds > nowSeconds + SERVICE_CALL_WINDOW_SECONDS) {
    return false;
  }
  std::array<unsigned char, crypto_auth_BYTES> given{};
  std::size_t size = 0;
  const char* end = nullptr;
  if (signature.size() != given.size() * 2 ||
      sodium_hex2bin(given.data(), given.size(), signature.data(), signature.size(), nullptr, &size, &end) != 0 ||
      size != given.size() || end != signature.data() + signature.size()) {
    return false;
  }
  const auto expected = Mac(key, unixSeconds, body);
  return sodium_memcmp(given.data(), expected.data(), given.size()) == 0;
}

}  // namespace room_tickets
