#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace roomserver {

// What one received ENet datagram says about the packets it carries, read before ENet handles
// it: ENet drops the fragment of a packet larger than its limit without telling anyone, so
// the server looks for such fragments itself.
struct DatagramSummary {
  std::uint16_t peerSlot = 0;  // the receiving host's peer the datagram is for
  std::uint8_t session = 0;    // the session bits of its header
  // The largest total size announced by a fragment in it (reliable or not); 0: no fragment.
  std::size_t largestFragmentedPacket = 0;
};

// Nullopt for a datagram that is not for a connected peer (a connection request), compressed,
// or too short for its header. Commands are read as ENet reads them; reading stops where ENet
// would stop (a truncated or unknown command).
std::optional<DatagramSummary> SummarizeDatagram(std::span<const std::uint8_t> datagram);

}  // namespace roomserver
