#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "protocol/ClientTransport.h"

namespace platform::multiplayer {

// The client end over UDP with ENet. A thread of its own owns the ENet host: it only moves
// packets between the socket and two queues (out: what Send queued; in: what Poll returns),
// so every packet is handled on the thread that polls.
class EnetClientTransport final : public protocol::ClientTransport {
 public:
  static constexpr std::uint32_t CONNECT_TIMEOUT_MS = 5000;
  // A connection whose packets go unanswered this long is lost.
  static constexpr std::uint32_t LOST_AFTER_MIN_MS = 5000;
  static constexpr std::uint32_t LOST_AFTER_MAX_MS = 10000;

  EnetClientTransport(std::string host, std::uint16_t port);
  ~EnetClientTransport() override;

  void Connect() override;
  void Send(protocol::Channel channel, std::vector<std::uint8_t> packet) override;
  void Flush() override;
  void Disconnect() override;
  std::optional<protocol::TransportEvent> Poll() override;

 private:
  struct Outgoing {
    protocol::Channel channel;
    std::vector<std::uint8_t> packet;
  };

  void Run();
  void Push(protocol::TransportEvent event);

  std::string host_;
  std::uint16_t port_;
  std::thread thread_;
  std::mutex mutex_;
  std::deque<Outgoing> outbox_;
  std::deque<protocol::TransportEvent> inbox_;
  bool flushRequested_ = false;
  std::atomic<bool> disconnectRequested_{false};
  bool started_ = false;
};

}  // namespace platform::multiplayer
