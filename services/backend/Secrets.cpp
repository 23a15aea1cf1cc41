/*
 * Produces random hexadecimal strings and digests with libsodium, initialising the library before
 * either kind of call and turning the raw bytes to text through one shared helper.
 */
#include "services/backend/Secrets.h"

#include <sodium.h>

#include <cctype>
#include <stdexcept>
#include <vector>

namespace services::backend {
namespace {

void EnsureSodium() {
  // The static runs sodium_init once, even with several threads arriving together. It returns 1
  // when already initialised, so just a negative result is a failure.
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("libsodium could not be initialised");
}

std::string ToHex(const unsigned char* data, std::size_t size) {
  // sodium_bin2hex also writes a terminating zero: 8 bytes need 17 characters, and pop_back leaves
  // 16.
  std::string hex(size * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), data, size);
  hex.pop_back();
  return hex;
}

}  // namespace

std::string Secrets::RandomHex(std::size_t bytes) {
  EnsureSodium();
  std::vector<unsigned char> buffer(bytes);
  randombytes_buf(buffer.data(), buffer.size());
  return ToHex(buffer.data(), buffer.size());
}

std::string Secrets::NewPlayerId() {
  std::string id = RandomHex(8);
  for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return id;
}

std::string Secrets::Hash(std::string_view value) {
  EnsureSodium();
  unsigned char digest[crypto_generichash_BYTES];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(value.data()), value.size(), nullptr,
                     0);
  return ToHex(digest, sizeof digest);
}

}  // namespace services::backend
