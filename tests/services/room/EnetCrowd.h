#pragma once

#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "protocol/ClientTransport.h"
#include "protocol/MessageCodec.h"
#include "tests/support/room/TestTickets.h"

namespace roomserver::testing {

// Whether a packet from the server holds a Welcome (the answer to a Hello).
inline bool CarriesWelcome(const ENetPacket& packet) {
  std::vector<std::span<const std::uint8_t>> bodies;
  std::string error;
  if (!protocol::SplitPacket({packet.data, packet.dataLength}, bodies, error)) return false;
  for (auto body : bodies) {
    auto message = protocol::DecodeServerMessage(body, error);
    if (message && std::holds_alternative<protocol::Welcome>(*message)) return true;
  }
  return false;
}

// Many ENet connections from one local address (any of 127/8 is loopback), as one process
// opening them in a loop would: each says Hello and pings once a second, or never says
// anything. A connection the server closes, or that does not get through, is opened again at
// once, so the pressure stays. Runs on a thread of its own from construction to destruction.
class EnetCrowd {
 public:
  EnetCrowd(const std::string& fromAddress, std::uint16_t port, int connections, bool sayHello) : sayHello_(sayHello) {
    ENetAddress local{};
    enet_address_set_host_ip(&local, fromAddress.c_str());
    local.port = 0;
    enet_address_set_host_ip(&server_, "127.0.0.1");
    server_.port = port;
    host_ = enet_host_create(&local, static_cast<std::size_t>(connections), protocol::CHANNEL_COUNT, 0, 0);
    if (host_ == nullptr) return;
    for (int i = 0; i < connections; ++i) Open();
    thread_ = std::thread([this] { Run(); });
  }
  ~EnetCrowd() {
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
    if (host_ != nullptr) enet_host_destroy(host_);
  }
  EnetCrowd(const EnetCrowd&) = delete;
  EnetCrowd& operator=(const EnetCrowd&) = delete;

  bool Started() const { return host_ != nullptr; }
  // Connections the server has accepted and not closed.
  int Connected() const { return connected_.load(); }
  int Welcomed() const { return welcomed_.load(); }
  // How often the server closed a connection with `reason`.
  int Closed(protocol::DisconnectReason reason) const {
    std::lock_guard lock(mutex_);
    auto it = closed_.find(static_cast<enet_uint32>(reason));
    return it != closed_.end() ? it->second : 0;
  }
  // Waits (up to `seconds`) until `done` holds.
  template <class Done>
  bool WaitUntil(Done done, double seconds) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return done();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

 private:
  void Open() { enet_host_connect(host_, &server_, protocol::CHANNEL_COUNT, 0); }

  void Send(ENetPeer* peer, const std::vector<std::uint8_t>& packet) {
    enet_peer_send(peer, 0, enet_packet_create(packet.data(), packet.size(), ENET_PACKET_FLAG_RELIABLE));
  }

  void Run() {
    auto nextPing = std::chrono::steady_clock::now();
    int serial = 0;
    ENetEvent event;
    while (!stop_.load()) {
      if (enet_host_service(host_, &event, 5) <= 0) {
        if (sayHello_ && std::chrono::steady_clock::now() >= nextPing) {
          nextPing += std::chrono::seconds(1);
          const auto ping = protocol::EncodePacket(protocol::Ping{1});
          for (std::size_t i = 0; i < host_->peerCount; ++i) {
            if (host_->peers[i].state == ENET_PEER_STATE_CONNECTED) Send(&host_->peers[i], ping);
          }
        }
        continue;
      }
      switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
          ++connected_;
          event.peer->data = reinterpret_cast<void*>(1);
          if (sayHello_) {
            Send(event.peer, protocol::EncodePacket(
                                 protocol::Hello{protocol::PROTOCOL_VERSION, "1.0",
                                                 test_support::TestTicket("crowd-" + std::to_string(++serial))}));
          }
          break;
        case ENET_EVENT_TYPE_RECEIVE: {
          if (CarriesWelcome(*event.packet)) ++welcomed_;
          enet_packet_destroy(event.packet);
          break;
        }
        case ENET_EVENT_TYPE_DISCONNECT:
          if (event.peer->data != nullptr) {
            --connected_;
            std::lock_guard lock(mutex_);
            ++closed_[event.data];
          }
          event.peer->data = nullptr;
          Open();
          break;
        case ENET_EVENT_TYPE_NONE:
          break;
      }
    }
  }

  const bool sayHello_;
  ENetAddress server_{};
  ENetHost* host_ = nullptr;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> connected_{0};
  std::atomic<int> welcomed_{0};
  mutable std::mutex mutex_;
  std::map<enet_uint32, int> closed_;  // by disconnect reason
};

}  // namespace roomserver::testing
