#pragma once

#include <cstdint>
#include <span>

#include "protocol/ClientTransport.h"
#include "protocol/Codes.h"

namespace roomserver {

// A connection as the server core knows it: a number the transport never reuses.
using PeerId = std::uint32_t;

// What the server core needs from a transport: send a packet to a peer, close a peer's
// connection. The ENet host and the in-memory network implement it.
class ServerTransport {
 public:
  virtual ~ServerTransport() = default;
  virtual void Send(PeerId peer, protocol::Channel channel, std::span<const std::uint8_t> packet) = 0;
  // Closes the connection after what was sent to it so far; the peer learns `reason`.
  virtual void Disconnect(PeerId peer, protocol::DisconnectReason reason) = 0;
};

}  // namespace roomserver
