// Feeds arbitrary bytes to the device identity file reader.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/signin/DeviceIdentity.h"

namespace {

bool IsHex(const std::string& text, std::size_t length) {
  if (text.size() != length) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

// An accepted file gives a well-formed identity that writes back to a text read the same way.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto identity = platform::signin::DeviceIdentity::Parse(text);
  if (!identity) return 0;
  if (!IsHex(identity->deviceId, 32) || !IsHex(identity->secret, 64) || identity->replacedDamaged) std::abort();
  const auto again = platform::signin::DeviceIdentity::Parse(identity->ToText());
  if (!again || again->deviceId != identity->deviceId || again->secret != identity->secret) std::abort();
  return 0;
}
