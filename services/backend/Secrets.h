#pragma once

#include <string>
#include <string_view>

namespace services::backend {

// Random values and hashes (libsodium). Tickets, authorization codes and device secrets are
// kept only as hashes, so a copy of the database does not let anyone sign in.
struct Secrets {
  // `bytes` random bytes as lowercase hexadecimal.
  static std::string RandomHex(std::size_t bytes);
  // A new player id: 16 uppercase hexadecimal digits.
  static std::string NewPlayerId();
  // BLAKE2b-256 of `value`, lowercase hexadecimal.
  static std::string Hash(std::string_view value);
};

}  // namespace services::backend
