// libFuzzer target: any bytes as a packet from a client and from the server. Decoding must
// never crash, hang or read out of bounds; whatever decodes must encode again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "protocol/MessageCodec.h"

namespace {

template <class Variant>
void ReEncode(const Variant& message) {
  std::visit(
      [](const auto& typed) {
        std::vector<std::uint8_t> packet;
        if (!protocol::AppendMessage(packet, typed)) std::abort();  // decoded, so it is within the limits
      },
      message);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> packet(data, size);
  std::vector<std::span<const std::uint8_t>> bodies;
  std::string error;
  if (!protocol::SplitPacket(packet, bodies, error)) return 0;
  for (std::span<const std::uint8_t> body : bodies) {
    if (auto message = protocol::DecodeClientMessage(body, error)) ReEncode(*message);
    if (auto message = protocol::DecodeServerMessage(body, error)) ReEncode(*message);
  }
  return 0;
}
