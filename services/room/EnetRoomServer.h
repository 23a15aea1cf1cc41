#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "services/room/RoomServer.h"

struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

namespace roomserver {

// The room server on UDP: an ENet host (channel 0 reliable, channel 1 unreliable sequenced)
// driving a RoomServer in a single-threaded event loop.
class EnetRoomServer : private ServerTransport {
 public:
  explicit EnetRoomServer(ServerConfig config);
  ~EnetRoomServer() override;
  EnetRoomServer(const EnetRoomServer&) = delete;
  EnetRoomServer& operator=(const EnetRoomServer&) = delete;

  // Binds the address and port of the configuration. False, with `error`, when that fails.
  bool Start(std::string& error);
  // The port bound (the configured one, or the one picked for port 0).
  std::uint16_t Port() const { return port_; }
  // Serves until `stop` is set, then closes every connection (ServerShutdown) and returns.
  void Run(const std::atomic<bool>& stop);

  // Milliseconds since the server started: the server clock clients synchronise to.
  std::int64_t NowMs() const;

 private:
  void Send(PeerId peer, protocol::Channel channel, std::span<const std::uint8_t> packet) override;
  void Disconnect(PeerId peer, protocol::DisconnectReason reason) override;
  // Handles the event the last service call returned and every one already received; how many.
  int HandleEvents(int firstResult, void* firstEvent);
  // ENet's look at each datagram before it handles it: notes peers that start a packet over
  // ENet's size limit (ENet would drop it unseen). Runs inside the service calls of Run.
  static int InterceptDatagram(_ENetHost* host, _ENetEvent* event);
  // Drops the peers noted since the last call.
  void DropOversizedSenders();

  // A peer's id is its slot in the host with a generation above it, so finding the peer of an
  // id is an index, and an id is not seen again while the core could still remember it.
  _ENetPeer* PeerOf(PeerId id) const;

  ServerConfig config_;
  RoomServer core_;
  _ENetHost* host_ = nullptr;
  std::uint16_t port_ = 0;
  std::vector<std::uint32_t> generations_;  // per slot
  struct OversizedPacket {
    PeerId peer;
    std::size_t bytes;
  };
  std::vector<OversizedPacket> oversized_;  // noted by InterceptDatagram
  int connected_ = 0;
  std::int64_t startNs_ = 0;
};

}  // namespace roomserver
