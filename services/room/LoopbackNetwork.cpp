/*
 * Connects clients to a room server inside one process, over queues and a simulated clock. A
 * client's calls only set flags or queue packets on its Link, which its Endpoint shares with the
 * network; Pump later passes them to the server. What the server sends goes straight into the
 * client's queue with a due time, and Poll releases it once the clock gets there. Time moves only
 * in Advance, so nothing reaches the server without it or a direct Pump.
 */
#include "services/room/LoopbackNetwork.h"

#include <algorithm>

namespace roomserver {

using protocol::DisconnectReason;
using protocol::TransportEvent;

class LoopbackNetwork::Endpoint final : public protocol::ClientTransport {
 public:
  explicit Endpoint(std::shared_ptr<Link> link) : link_(std::move(link)) {}
  ~Endpoint() override {
    // Only a request is left behind: the Link outlives the Endpoint until Pump has told the
    // server.
    if (!link_->closed) link_->closeRequested = true;
  }

  void Connect() override { link_->connectRequested = true; }

  void Send(protocol::Channel channel, std::vector<std::uint8_t> packet) override {
    if (link_->closed || link_->closeRequested || !link_->connected) return;
    TransportEvent event;
    event.kind = TransportEvent::Kind::Received;
    event.channel = channel;
    event.packet = std::move(packet);
    // The stamp is the time of sending and Pump adds the latency, whereas entries in toClient
    // already hold the time they are due.
    link_->toServer.push_back({link_->shared->nowMs, std::move(event)});
  }

  void Flush() override {}

  void Disconnect() override {
    if (link_->closed || link_->closeRequested) return;
    link_->closeRequested = true;
    TransportEvent event;
    event.kind = TransportEvent::Kind::Disconnected;
    event.reason = DisconnectReason::ClientRequest;
    // Packets still under way are dropped, so the next Poll gives the Disconnected event, at once
    // and without latency.
    link_->toClient.clear();
    link_->toClient.push_back({link_->shared->nowMs, std::move(event)});
  }

  std::optional<TransportEvent> Poll() override {
    if (link_->toClient.empty() || link_->toClient.front().dueMs > link_->shared->nowMs) return std::nullopt;
    TransportEvent event = std::move(link_->toClient.front().event);
    link_->toClient.pop_front();
    return event;
  }

 private:
  std::shared_ptr<Link> link_;
};

LoopbackNetwork::LoopbackNetwork() : LoopbackNetwork(Options{}) {}

LoopbackNetwork::LoopbackNetwork(Options options)
    : latencyMs_(options.latencyMs), server_(std::move(options.config), *this) {}

LoopbackNetwork::~LoopbackNetwork() {
  // An Endpoint may outlive the network because it co-owns its Link. Marking the Link closed turns
  // its later Send and Disconnect calls into no-ops.
  for (const auto& link : links_) {
    if (link->closed) continue;
    link->closed = true;
    TransportEvent event;
    event.kind = TransportEvent::Kind::Disconnected;
    event.reason = DisconnectReason::ConnectionLost;
    link->toClient.push_back({shared_->nowMs, std::move(event)});
  }
}

std::unique_ptr<protocol::ClientTransport> LoopbackNetwork::CreateClient(std::string address) {
  auto link = std::make_shared<Link>();
  link->shared = shared_;
  link->id = nextId_++;
  link->address = address.empty() ? "loopback-" + std::to_string(link->id) : std::move(address);
  links_.push_back(link);
  return std::make_unique<Endpoint>(std::move(link));
}

void LoopbackNetwork::Advance(std::int64_t ms, std::int64_t stepMs) {
  const std::int64_t end = shared_->nowMs + ms;
  while (shared_->nowMs < end) {
    // The last step is shortened to land on the end: 25 ms in steps of 10 from time 0 pumps at 10,
    // 20 and 25. A step below 1 counts as 1, or the loop would not finish.
    shared_->nowMs = std::min(end, shared_->nowMs + std::max<std::int64_t>(1, stepMs));
    Pump();
  }
}

void LoopbackNetwork::Pump() {
  const std::int64_t now = shared_->nowMs;
  for (std::size_t i = 0; i < links_.size(); ++i) {
    std::shared_ptr<Link> link = links_[i];
    if (link->closed) continue;
    if (link->connectRequested && !link->connected && !link->closeRequested) {
      // The Connected event must be queued before OnConnect runs, so that a refusal made inside it
      // reaches the client after Connected.
      link->connected = true;
      TransportEvent event;
      event.kind = TransportEvent::Kind::Connected;
      link->toClient.push_back({now + latencyMs_, std::move(event)});
      server_.OnConnect(link->id, link->address, now);  // may refuse it at once
    }
    // A packet sent at 100 with a latency of 30 is delivered by the first Pump at 130 or later.
    // `closed` is tested again each time because OnReceive may lead the server to disconnect this
    // peer.
    while (!link->closed && !link->toServer.empty() && link->toServer.front().dueMs + latencyMs_ <= now) {
      TransportEvent event = std::move(link->toServer.front().event);
      link->toServer.pop_front();
      server_.OnReceive(link->id, event.channel, event.packet, now);
    }
    // Packets already due were delivered above; later ones are abandoned. A client that closes
    // before connecting is never reported, as the server had no OnConnect for it.
    if (link->closeRequested && !link->closed) {
      link->closed = true;
      if (link->connected) server_.OnDisconnect(link->id, now);
    }
  }
  server_.Tick(now);
  server_.Flush(now);
  // A count of 1 means the Endpoint is gone and only this list still holds the Link.
  std::erase_if(links_, [](const std::shared_ptr<Link>& link) { return link->closed && link.use_count() == 1; });
}

LoopbackNetwork::Link* LoopbackNetwork::FindLink(PeerId peer) {
  for (const auto& link : links_) {
    if (link->id == peer) return link.get();
  }
  return nullptr;
}

void LoopbackNetwork::Send(PeerId peer, protocol::Channel channel, std::span<const std::uint8_t> packet) {
  Link* link = FindLink(peer);
  if (link == nullptr || link->closed) return;
  TransportEvent event;
  event.kind = TransportEvent::Kind::Received;
  event.channel = channel;
  event.packet.assign(packet.begin(), packet.end());
  link->toClient.push_back({shared_->nowMs + latencyMs_, std::move(event)});
}

void LoopbackNetwork::Disconnect(PeerId peer, DisconnectReason reason) {
  Link* link = FindLink(peer);
  if (link == nullptr || link->closed) return;
  // The link closes for the server at once and unread client packets are discarded, with no
  // OnDisconnect to follow. Packets queued earlier still reach the client ahead of the
  // Disconnected event.
  link->closed = true;
  link->toServer.clear();
  TransportEvent event;
  event.kind = TransportEvent::Kind::Disconnected;
  event.reason = reason;
  link->toClient.push_back({shared_->nowMs + latencyMs_, std::move(event)});
}

}  // namespace roomserver
