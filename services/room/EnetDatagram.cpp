/*
 * Walks the commands of one received datagram, without altering it, to find the largest total size
 * a fragment in it announces. The header decides first whether the datagram can be read at all and
 * where its commands begin. Each command is then copied out and stepped over together with its
 * payload.
 */
#include "services/room/EnetDatagram.h"

#include <enet/enet.h>

#include <cstring>

namespace roomserver {

std::optional<DatagramSummary> SummarizeDatagram(std::span<const std::uint8_t> datagram) {
  if (datagram.size() < offsetof(ENetProtocolHeader, sentTime)) return std::nullopt;
  enet_uint16 peerID = 0;  // the header is packed: read its first field into a local
  std::memcpy(&peerID, datagram.data(), sizeof peerID);
  const enet_uint16 peerField = ENET_NET_TO_HOST_16(peerID);
  const enet_uint16 flags = peerField & ENET_PROTOCOL_HEADER_FLAG_MASK;
  // The 16-bit field packs flags, session and slot: 0x9005 has the sent-time flag, session 1 and
  // slot 5.
  const auto peerSlot =
      static_cast<enet_uint16>(peerField & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK));
  if (peerSlot == ENET_PROTOCOL_MAXIMUM_PEER_ID || (flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0) {
    return std::nullopt;
  }
  // The sent time is on the wire only when its flag is set, so commands start at byte 4 with it
  // and at byte 2 without.
  const std::size_t headerSize = (flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0
                                     ? sizeof(ENetProtocolHeader)
                                     : offsetof(ENetProtocolHeader, sentTime);
  if (datagram.size() < headerSize) return std::nullopt;

  DatagramSummary summary;
  summary.peerSlot = peerSlot;
  summary.session =
      static_cast<std::uint8_t>((peerField & ENET_PROTOCOL_HEADER_SESSION_MASK) >> ENET_PROTOCOL_HEADER_SESSION_SHIFT);
  std::size_t at = headerSize;
  while (at + sizeof(ENetProtocolCommandHeader) <= datagram.size()) {
    const enet_uint8 number = datagram[at] & ENET_PROTOCOL_COMMAND_MASK;
    if (number >= ENET_PROTOCOL_COMMAND_COUNT) break;
    const std::size_t commandSize = enet_protocol_command_size(number);
    // A size of 0 has to end the walk, since the position would otherwise never move on.
    if (commandSize == 0 || at + commandSize > datagram.size()) break;
    ENetProtocol command{};
    std::memcpy(&command, datagram.data() + at, commandSize);
    at += commandSize;
    // The payload that follows the command, for the commands that carry one.
    enet_uint16 payload = 0;
    std::size_t fragmentedTotal = 0;
    switch (number) {
      case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
        payload = ENET_NET_TO_HOST_16(command.sendReliable.dataLength);
        break;
      case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
        payload = ENET_NET_TO_HOST_16(command.sendUnreliable.dataLength);
        break;
      case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
        payload = ENET_NET_TO_HOST_16(command.sendUnsequenced.dataLength);
        break;
      case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
      // Both kinds of fragment share one wire layout, so sendFragment reads either.
      case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT: {
        payload = ENET_NET_TO_HOST_16(command.sendFragment.dataLength);
        fragmentedTotal = ENET_NET_TO_HOST_32(command.sendFragment.totalLength);
        break;
      }
      default:
        break;
    }
    // The subtraction cannot wrap, because the command was checked to end within the datagram. A
    // fragment whose payload is cut short leaves before its total is counted.
    if (payload > datagram.size() - at) break;
    at += payload;
    if (fragmentedTotal > summary.largestFragmentedPacket) summary.largestFragmentedPacket = fragmentedTotal;
  }
  return summary;
}

}  // namespace roomserver
