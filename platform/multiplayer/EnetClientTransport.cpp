/*
 * Runs a single ENet connection on a background thread and exchanges packets with the calling
 * thread through two queues guarded by one mutex. Connect starts the thread, which resolves the
 * address, opens the host and then loops: send what the outbox holds, service the socket, turn
 * ENet events into transport events for the inbox. The caller takes those out one at a time with
 * Poll. Disconnect only raises an atomic flag that the loop reads on its next pass. Each way out
 * of Run pushes one Disconnected event last, so a caller that keeps polling learns how the
 * connection ended.
 */
#include "platform/multiplayer/EnetClientTransport.h"

#include <enet/enet.h>

#include <chrono>
#include <utility>

#include "protocol/Limits.h"

namespace platform::multiplayer {
namespace {

constexpr enet_uint32 SERVICE_WAIT_MS = 1;    // the thread's longest sleep: the added send latency
constexpr enet_uint32 GOODBYE_WAIT_MS = 300;  // time given to a graceful disconnect

// Runs enet_initialize once per process, whichever transport thread gets here first. A failure is
// remembered too, so later connections fail at once instead of trying again.
bool InitializeEnet() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = enet_initialize() == 0; });
  return ok;
}

// Keeps the cast within 1 to MAX_SERVER_DISCONNECT_REASON. ENet gives 0 when the peer timed out,
// so 0 reads as a lost connection, as does a number above the range.
protocol::DisconnectReason ServerReason(enet_uint32 data) {
  if (data == 0 || data > protocol::MAX_SERVER_DISCONNECT_REASON) return protocol::DisconnectReason::ConnectionLost;
  return static_cast<protocol::DisconnectReason>(data);
}

protocol::TransportEvent Disconnected(protocol::DisconnectReason reason) {
  protocol::TransportEvent event;
  event.kind = protocol::TransportEvent::Kind::Disconnected;
  event.reason = reason;
  return event;
}

}  // namespace

EnetClientTransport::EnetClientTransport(std::string host, std::uint16_t port) : host_(std::move(host)), port_(port) {}

// The thread uses this object's members, so it must end before they go. The join can block for an
// address lookup in progress or for the goodbye wait.
EnetClientTransport::~EnetClientTransport() {
  disconnectRequested_.store(true);
  if (thread_.joinable()) thread_.join();
}

// Works once per object: started_ is never cleared, so a new connection needs a new transport.
void EnetClientTransport::Connect() {
  if (started_) return;
  started_ = true;
  thread_ = std::thread([this] { Run(); });
}

// Packets queued before the connection is up wait in the outbox, because Run takes them only once
// connected.
void EnetClientTransport::Send(protocol::Channel channel, std::vector<std::uint8_t> packet) {
  std::lock_guard lock(mutex_);
  outbox_.push_back({channel, std::move(packet)});
}

void EnetClientTransport::Flush() {
  std::lock_guard lock(mutex_);
  flushRequested_ = true;
}

void EnetClientTransport::Disconnect() { disconnectRequested_.store(true); }

std::optional<protocol::TransportEvent> EnetClientTransport::Poll() {
  std::lock_guard lock(mutex_);
  if (inbox_.empty()) return std::nullopt;
  protocol::TransportEvent event = std::move(inbox_.front());
  inbox_.pop_front();
  return event;
}

void EnetClientTransport::Push(protocol::TransportEvent event) {
  std::lock_guard lock(mutex_);
  inbox_.push_back(std::move(event));
}

void EnetClientTransport::Run() {
  using protocol::DisconnectReason;
  if (!InitializeEnet()) return Push(Disconnected(DisconnectReason::ConnectFailed));
  ENetAddress address{};
  // Tries the host as a numeric address first and falls back to a name lookup, which may block
  // this thread but not the caller.
  if (enet_address_set_host_ip(&address, host_.c_str()) != 0 && enet_address_set_host(&address, host_.c_str()) != 0) {
    return Push(Disconnected(DisconnectReason::ConnectFailed));
  }
  address.port = port_;
  ENetHost* host = enet_host_create(nullptr, 1, protocol::CHANNEL_COUNT, 0, 0);
  if (host == nullptr) return Push(Disconnected(DisconnectReason::ConnectFailed));
  // ENet refuses larger packets. A send over the limit fails, and the loop below then frees the
  // packet.
  host->maximumPacketSize = protocol::limits::PACKET_BYTES;
  ENetPeer* peer = enet_host_connect(host, &address, protocol::CHANNEL_COUNT, 0);
  if (peer == nullptr) {
    enet_host_destroy(host);
    return Push(Disconnected(DisconnectReason::ConnectFailed));
  }
  // Bounds the connection attempt. When it expires ENet raises a disconnect event while connected
  // is still false, which is reported as ConnectFailed.
  enet_peer_timeout(peer, 0, CONNECT_TIMEOUT_MS, CONNECT_TIMEOUT_MS);

  bool connected = false;
  bool done = false;
  std::deque<Outgoing> sending;
  while (!done) {
    if (disconnectRequested_.load()) {
      if (!connected) {
        enet_peer_reset(peer);
        Push(Disconnected(DisconnectReason::ClientRequest));
        break;
      }
      {
        std::lock_guard lock(mutex_);
        sending.swap(outbox_);
      }
      for (Outgoing& item : sending) {
        const enet_uint32 flags = item.channel == protocol::Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
        ENetPacket* packet = enet_packet_create(item.packet.data(), item.packet.size(), flags);
        if (packet != nullptr && enet_peer_send(peer, static_cast<enet_uint8>(item.channel), packet) != 0) {
          enet_packet_destroy(packet);
        }
      }
      sending.clear();
      // Unlike an immediate disconnect, this lets the packets queued just above go out first. The
      // loop below keeps servicing the host, since ENet sends nothing by itself.
      enet_peer_disconnect_later(peer, static_cast<enet_uint32>(DisconnectReason::ClientRequest));
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(GOODBYE_WAIT_MS);
      ENetEvent event;
      while (std::chrono::steady_clock::now() < deadline) {
        const int result = enet_host_service(host, &event, 10);
        if (result > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        if (result > 0 && event.type == ENET_EVENT_TYPE_DISCONNECT) break;
        if (result < 0) break;
      }
      Push(Disconnected(DisconnectReason::ClientRequest));
      break;
    }

    bool flush = false;
    {
      std::lock_guard lock(mutex_);
      // Swapping keeps the lock short, so Send never waits for the socket work below.
      if (connected) sending.swap(outbox_);
      flush = std::exchange(flushRequested_, false);
    }
    for (Outgoing& item : sending) {
      // Unreliable packets larger than a datagram travel as unreliable fragments.
      const enet_uint32 flags = item.channel == protocol::Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE
                                                                            : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
      ENetPacket* packet = enet_packet_create(item.packet.data(), item.packet.size(), flags);
      // ENet owns the packet only after a successful send; on failure it is still ours to destroy.
      if (packet != nullptr && enet_peer_send(peer, static_cast<enet_uint8>(item.channel), packet) != 0) {
        enet_packet_destroy(packet);
      }
    }
    if (!sending.empty() || flush) enet_host_flush(host);
    sending.clear();

    ENetEvent event;
    int result = enet_host_service(host, &event, SERVICE_WAIT_MS);
    while (result > 0 && !done) {
      switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
          connected = true;
          enet_peer_timeout(peer, 0, LOST_AFTER_MIN_MS, LOST_AFTER_MAX_MS);
          protocol::TransportEvent connectedEvent;
          connectedEvent.kind = protocol::TransportEvent::Kind::Connected;
          Push(std::move(connectedEvent));
          break;
        }
        case ENET_EVENT_TYPE_RECEIVE: {
          protocol::TransportEvent received;
          received.kind = protocol::TransportEvent::Kind::Received;
          received.channel = event.channelID == 1 ? protocol::Channel::Unreliable : protocol::Channel::Reliable;
          received.packet.assign(event.packet->data, event.packet->data + event.packet->dataLength);
          enet_packet_destroy(event.packet);
          Push(std::move(received));
          break;
        }
        case ENET_EVENT_TYPE_DISCONNECT:
          Push(Disconnected(connected ? ServerReason(event.data) : DisconnectReason::ConnectFailed));
          done = true;
          break;
        case ENET_EVENT_TYPE_NONE:
          break;
      }
      // Drains events already queued without touching the socket. After a disconnect, result stays
      // positive, so the error branch below can't push a second Disconnected.
      if (!done) result = enet_host_check_events(host, &event);
    }
    if (result < 0) {
      Push(Disconnected(connected ? DisconnectReason::ConnectionLost : DisconnectReason::ConnectFailed));
      done = true;
    }
  }
  enet_host_destroy(host);
}

}  // namespace platform::multiplayer
