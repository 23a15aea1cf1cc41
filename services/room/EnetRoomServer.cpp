#include "services/room/EnetRoomServer.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "services/room/EnetDatagram.h"
#include "services/room/ServerLog.h"

namespace roomserver {
namespace {

constexpr std::size_t MAX_PEERS = 4095;               // ENet's limit per host
constexpr int MAX_EVENTS_PER_TURN = 4096;             // events handled before ticking and flushing
constexpr enet_uint32 IDLE_WAIT_MS = 5;               // longest wait for traffic in one turn
constexpr enet_uint32 HELD_WAIT_MS = 1;               // the same while state messages are held
constexpr std::int64_t SHUTDOWN_GRACE_MS = 1000;      // time given to goodbyes at shutdown
constexpr int RECEIVE_ROUNDS_PER_TURN = 8;            // socket reads (up to 256 datagrams each) in one turn
constexpr int BURST_EVENTS = 200;                     // a read this large may have left more in the socket
constexpr int SOCKET_BUFFER_BYTES = 4 * 1024 * 1024;  // asked for; the system may grant less

bool InitializeEnet() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = enet_initialize() == 0; });
  return ok;
}

std::int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

constexpr PeerId SLOT_BITS = 12;  // ENet hosts have at most 4096 peers
constexpr PeerId SLOT_MASK = (1u << SLOT_BITS) - 1;

PeerId IdOf(const ENetPeer* peer) { return static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(peer->data)); }

// The server whose Run is servicing its host on this thread (ENet's intercept has no user data).
thread_local EnetRoomServer* servicing = nullptr;

std::string HostOf(const ENetAddress& address) {
  char text[64];
  if (enet_address_get_host_ip(&address, text, sizeof text) != 0) return "?";
  return text;
}

}  // namespace

EnetRoomServer::EnetRoomServer(ServerConfig config)
    : config_(config), core_(std::move(config), *this), startNs_(SteadyNs()) {}

EnetRoomServer::~EnetRoomServer() {
  if (host_ != nullptr) enet_host_destroy(host_);
}

std::int64_t EnetRoomServer::NowMs() const { return (SteadyNs() - startNs_) / 1000000; }

bool EnetRoomServer::Start(std::string& error) {
  if (!InitializeEnet()) {
    error = "ENet could not be initialised";
    return false;
  }
  ENetAddress address{};
  if (enet_address_set_host_ip(&address, config_.address.c_str()) != 0 &&
      enet_address_set_host(&address, config_.address.c_str()) != 0) {
    error = "cannot resolve address '" + config_.address + "'";
    return false;
  }
  address.port = config_.port;
  const std::size_t peers = std::min<std::size_t>(MAX_PEERS, static_cast<std::size_t>(config_.maxClients) + 64);
  host_ = enet_host_create(&address, peers, protocol::CHANNEL_COUNT, 0, 0);
  if (host_ == nullptr) {
    error = "cannot listen on " + config_.address + ":" + std::to_string(config_.port) + " (address in use?)";
    return false;
  }
  // ENet refuses larger packets and bounds what one peer may have waiting before we see it.
  // It drops such a packet unseen, so InterceptDatagram spots its fragments and the sender is
  // dropped as Oversized.
  host_->maximumPacketSize = protocol::limits::PACKET_BYTES;
  host_->intercept = &EnetRoomServer::InterceptDatagram;
  // The core refuses connections over the per-address limit with a reason; ENet ignores an
  // address's connection attempts beyond twice the limit (counting those being closed and
  // those that never finish ENet's handshake), so one address never holds more slots.
  host_->duplicatePeers = std::min<std::size_t>(MAX_PEERS, 2 * static_cast<std::size_t>(config_.maxClientsPerAddress));
  generations_.assign(host_->peerCount, 0);
  host_->maximumWaitingData = 4 * protocol::limits::PACKET_BYTES;
  // Room for bursts (many clients connecting at once) between two turns of the loop.
  enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, SOCKET_BUFFER_BYTES);
  enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, SOCKET_BUFFER_BYTES);
  ENetAddress bound{};
  if (enet_socket_get_address(host_->socket, &bound) == 0) port_ = bound.port;
  return true;
}

void EnetRoomServer::Run(const std::atomic<bool>& stop) {
  struct Servicing {
    explicit Servicing(EnetRoomServer* server) { servicing = server; }
    ~Servicing() { servicing = nullptr; }
  } servicingThis(this);
  ENetEvent event;
  bool busy = false;
  while (!stop.load(std::memory_order_relaxed)) {
    const std::int64_t turnStart = SteadyNs();
    int result = enet_host_service(host_, &event, busy ? 0 : core_.HasHeldMessages() ? HELD_WAIT_MS : IDLE_WAIT_MS);
    busy = result > 0;
    // Read on while datagrams keep coming, so a burst does not wait in the socket buffer.
    for (int round = 1; result > 0; ++round) {
      const int handled = HandleEvents(result, &event);
      if (round == RECEIVE_ROUNDS_PER_TURN || handled < BURST_EVENTS) break;
      result = enet_host_service(host_, &event, 0);
    }
    DropOversizedSenders();
    core_.Tick(NowMs());
    core_.Flush(NowMs());
    enet_host_flush(host_);
    // Every turn sweeps all peers and sends a datagram to each peer with something queued;
    // under load, waiting out the rest of the turn period batches the traffic instead.
    if (busy && config_.turnPeriodUs > 0) {
      const std::int64_t rest = turnStart + config_.turnPeriodUs * 1000 - SteadyNs();
      if (rest > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(rest));
    }
  }
  ServerLog::Info("shutting down: closing " + std::to_string(connected_) + " connections");
  core_.Shutdown();
  enet_host_flush(host_);
  const std::int64_t deadline = NowMs() + SHUTDOWN_GRACE_MS;
  while (connected_ > 0 && NowMs() < deadline) {
    const int result = enet_host_service(host_, &event, 10);
    if (result > 0 && event.type == ENET_EVENT_TYPE_DISCONNECT) --connected_;
    if (result > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
  }
}

int EnetRoomServer::HandleEvents(int firstResult, void* firstEvent) {
  auto& event = *static_cast<ENetEvent*>(firstEvent);
  int result = firstResult;
  int handled = 0;
  for (; result > 0 && handled < MAX_EVENTS_PER_TURN; ++handled) {
    const std::int64_t now = NowMs();
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        const auto slot = static_cast<PeerId>(event.peer - host_->peers);
        std::uint32_t& generation = generations_[slot];
        generation = (generation + 1) & ((1u << (32 - SLOT_BITS)) - 1);
        if (generation == 0) generation = 1;
        const PeerId id = (generation << SLOT_BITS) | slot;
        event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
        ++connected_;
        core_.OnConnect(id, HostOf(event.peer->address), now);
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        const PeerId id = IdOf(event.peer);
        const auto channel = event.channelID == 1 ? protocol::Channel::Unreliable : protocol::Channel::Reliable;
        core_.OnReceive(id, channel, {event.packet->data, event.packet->dataLength}, now);
        enet_packet_destroy(event.packet);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        const PeerId id = IdOf(event.peer);
        event.peer->data = nullptr;
        if (id != 0) {
          --connected_;
          core_.OnDisconnect(id, now);
        }
        break;
      }
      case ENET_EVENT_TYPE_NONE:
        break;
    }
    result = enet_host_check_events(host_, &event);
  }
  return handled;
}

int EnetRoomServer::InterceptDatagram(ENetHost* host, ENetEvent*) {
  EnetRoomServer* server = servicing;
  if (server == nullptr || server->host_ != host) return 0;
  const std::optional<DatagramSummary> summary = SummarizeDatagram({host->receivedData, host->receivedDataLength});
  if (!summary || summary->largestFragmentedPacket <= host->maximumPacketSize) return 0;
  if (summary->peerSlot >= host->peerCount) return 0;
  // Only a datagram ENet itself would take as the peer's: same address and session.
  const ENetPeer& peer = host->peers[summary->peerSlot];
  if (IdOf(&peer) == 0 || peer.address.host != host->receivedAddress.host ||
      peer.address.port != host->receivedAddress.port || summary->session != peer.incomingSessionID) {
    return 0;
  }
  // Its every fragment says so; once per run of them is enough.
  if (server->oversized_.empty() || server->oversized_.back().peer != IdOf(&peer)) {
    server->oversized_.push_back({IdOf(&peer), summary->largestFragmentedPacket});
  }
  return 0;  // ENet goes on with the datagram (and drops the fragment)
}

void EnetRoomServer::DropOversizedSenders() {
  if (oversized_.empty()) return;
  const std::int64_t now = NowMs();
  for (const OversizedPacket& packet : oversized_) core_.OnOversizedPacket(packet.peer, packet.bytes, now);
  oversized_.clear();
}

ENetPeer* EnetRoomServer::PeerOf(PeerId id) const {
  const PeerId slot = id & SLOT_MASK;
  if (host_ == nullptr || slot >= host_->peerCount) return nullptr;
  ENetPeer* peer = &host_->peers[slot];
  return IdOf(peer) == id ? peer : nullptr;
}

void EnetRoomServer::Send(PeerId id, protocol::Channel channel, std::span<const std::uint8_t> packet) {
  ENetPeer* peer = PeerOf(id);
  if (peer == nullptr) return;
  const enet_uint32 flags =
      channel == protocol::Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
  ENetPacket* enetPacket = enet_packet_create(packet.data(), packet.size(), flags);
  if (enetPacket == nullptr) return;
  if (enet_peer_send(peer, static_cast<enet_uint8>(channel), enetPacket) != 0) enet_packet_destroy(enetPacket);
}

void EnetRoomServer::Disconnect(PeerId id, protocol::DisconnectReason reason) {
  if (ENetPeer* peer = PeerOf(id)) enet_peer_disconnect_later(peer, static_cast<enet_uint32>(reason));
}

}  // namespace roomserver
