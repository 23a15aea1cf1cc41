// Any bytes as a packet from a client and from the server. A refusal says why; whatever
// decodes encodes again, and that encoding decodes to a message that encodes to the same bytes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "protocol/MessageCodec.h"

namespace {

template <class Variant>
std::vector<std::uint8_t> Encode(const Variant& message) {
  return std::visit(
      [](const auto& typed) {
        std::vector<std::uint8_t> packet;
        std::string error;
        // It decoded, so it is within the limits the encoder checks.
        fuzz::Require(protocol::AppendMessage(packet, typed, &error), "a decoded message encodes again");
        return packet;
      },
      message);
}

template <class Decode>
void CheckRoundTrip(std::span<const std::uint8_t> body, Decode decode) {
  std::string error;
  const auto message = decode(body, error);
  if (!message) {
    fuzz::Require(!error.empty(), "a refused message says why");
    return;
  }
  const std::vector<std::uint8_t> packet = Encode(*message);
  std::vector<std::span<const std::uint8_t>> bodies;
  fuzz::Require(protocol::SplitPacket(packet, bodies, error) && bodies.size() == 1, "an encoded message splits again");
  const auto again = decode(bodies.front(), error);
  fuzz::Require(again.has_value(), "an encoded message decodes again");
  fuzz::Require(again->index() == message->index(), "a message keeps its type through encoding");
  fuzz::Require(Encode(*again) == packet, "a message encodes to the same bytes after a round trip");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> packet(data, size);
  std::vector<std::span<const std::uint8_t>> bodies;
  std::string error;
  if (!protocol::SplitPacket(packet, bodies, error)) {
    fuzz::Require(!error.empty(), "a refused packet says why");
    return 0;
  }
  for (std::span<const std::uint8_t> body : bodies) {
    CheckRoundTrip(body, [](auto b, std::string& e) { return protocol::DecodeClientMessage(b, e); });
    CheckRoundTrip(body, [](auto b, std::string& e) { return protocol::DecodeServerMessage(b, e); });
  }
  return 0;
}
