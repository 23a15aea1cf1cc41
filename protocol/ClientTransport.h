#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "protocol/Codes.h"

namespace protocol {

// The two channels of a connection.
enum class Channel : std::uint8_t {
  Reliable = 0,    // ordered and reliable: operations, calls, events, properties
  Unreliable = 1,  // sequenced (late packets are dropped): state streams
};
inline constexpr std::uint8_t CHANNEL_COUNT = 2;

struct TransportEvent {
  enum class Kind { Connected, Received, Disconnected };
  Kind kind = Kind::Received;
  Channel channel = Channel::Reliable;
  std::vector<std::uint8_t> packet;                  // Received
  DisconnectReason reason = DisconnectReason::None;  // Disconnected
};

// The client end of a connection to a room server, as the multiplayer client sees it: packets
// in, packets out. One thread owns the object; an implementation may move the bytes on a
// thread of its own, but hands events over only through Poll.
class ClientTransport {
 public:
  virtual ~ClientTransport() = default;
  // Starts connecting; a Connected or Disconnected(ConnectFailed) event follows.
  virtual void Connect() = 0;
  virtual void Send(Channel channel, std::vector<std::uint8_t> packet) = 0;
  // Pushes queued packets onto the wire now.
  virtual void Flush() = 0;
  // Closes the connection; a Disconnected(ClientRequest) event follows unless it was already closed.
  virtual void Disconnect() = 0;
  // The next event, if any.
  virtual std::optional<TransportEvent> Poll() = 0;
};

}  // namespace protocol
