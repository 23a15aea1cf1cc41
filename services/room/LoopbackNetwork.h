#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "protocol/ClientTransport.h"
#include "services/room/RoomServer.h"

namespace roomserver {

// An in-memory network: the real RoomServer behind client endpoints that implement
// protocol::ClientTransport, on a clock the owner moves. Nothing happens until Advance or
// Pump, so tests with several clients are deterministic. Packets take `latencyMs` each way.
class LoopbackNetwork : private ServerTransport {
 public:
  struct Options {
    ServerConfig config;
    std::int64_t latencyMs = 0;
  };

  LoopbackNetwork();
  explicit LoopbackNetwork(Options options);
  ~LoopbackNetwork() override;
  LoopbackNetwork(const LoopbackNetwork&) = delete;
  LoopbackNetwork& operator=(const LoopbackNetwork&) = delete;

  // A new client end; it connects when its Connect() is called and the network is pumped.
  // It may outlive the network (it then reads as disconnected). Each client comes from an
  // address of its own unless `address` names one (clients sharing it meet the server's
  // per-address limit).
  std::unique_ptr<protocol::ClientTransport> CreateClient(std::string address = {});

  std::int64_t Now() const { return shared_->nowMs; }
  // Moves the clock forward in steps of at most `stepMs`, pumping after each.
  void Advance(std::int64_t ms, std::int64_t stepMs = 10);
  // Delivers everything that is due, ticks the server and flushes its output.
  void Pump();
  void SetLatency(std::int64_t ms) { latencyMs_ = ms; }

  RoomServer& Server() { return server_; }

 private:
  struct Shared {
    std::int64_t nowMs = 0;
  };
  struct InFlight {
    std::int64_t dueMs = 0;
    protocol::TransportEvent event;
  };
  // One connection's queues, shared by the network and the endpoint.
  struct Link {
    std::shared_ptr<Shared> shared;
    PeerId id = 0;
    std::string address;
    bool connectRequested = false;
    bool connected = false;         // as the server sees it
    bool closed = false;            // no more traffic either way
    bool closeRequested = false;    // the client called Disconnect
    std::deque<InFlight> toServer;  // client packets; dueMs holds the send time (latency is added on delivery)
    std::deque<InFlight> toClient;
  };
  class Endpoint;

  void Send(PeerId peer, protocol::Channel channel, std::span<const std::uint8_t> packet) override;
  void Disconnect(PeerId peer, protocol::DisconnectReason reason) override;
  Link* FindLink(PeerId peer);

  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  std::int64_t latencyMs_ = 0;
  RoomServer server_;
  std::vector<std::shared_ptr<Link>> links_;
  PeerId nextId_ = 1;
};

}  // namespace roomserver
