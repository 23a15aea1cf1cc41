/*
 * Tracks the room service's connections, from handshake through lobbies to time-outs, driven by
 * transport events and the times passed in with them. A packet is split into messages, each
 * decoded and dispatched to the Handle overload for its type; answers collect in per-client
 * buffers until a flush sends them. Hello must come first, since it sets the account and the
 * universe (one per game version) that later handlers use. peers_ owns the clients, while lobbies,
 * universes and the flush queue hold raw pointers that must go before a client is freed. Dropping
 * frees a client at once, so callers return or look it up again by id.
 */
#include "services/room/RoomServer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "common/text/Utf8.h"

namespace roomserver {

using protocol::Channel;
using protocol::DisconnectReason;
using protocol::ErrorCode;
using protocol::Operation;

namespace {
constexpr std::int64_t SWEEP_INTERVAL_MS = 250;          // how often connections are checked for time-outs
constexpr std::int64_t ADDRESS_REFUSALS_LOG_MS = 10000;  // refusals of one address are logged this far apart
// A room list goes out in messages of at most this many encoded bytes.
constexpr std::size_t ROOM_LIST_CHUNK_BYTES = protocol::limits::MESSAGE_BYTES / 2;

// The cast keeps bytes of multi-byte UTF-8 characters out of the first test: where char is signed,
// 0xC3 would be negative and so count as below 0x20.
bool HasControlCharacters(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}
}  // namespace

// A non-zero seed gives a repeatable random sequence. The seed is read from config_, which is
// declared before random_ and so already built; the parameter has been moved from by then.
RoomServer::RoomServer(ServerConfig config, ServerTransport& transport)
    : config_(std::move(config)),
      transport_(transport),
      random_(config_.seed != 0 ? config_.seed : std::random_device{}()) {}

RoomServer::~RoomServer() = default;

// ---------------------------------------------------------------------------------------
// Connections

Peer* RoomServer::FindPeer(PeerId id) {
  auto it = peers_.find(id);
  return it != peers_.end() ? it->second.get() : nullptr;
}

void RoomServer::OnConnect(PeerId id, std::string address, std::int64_t nowMs) {
  nowMs_ = nowMs;
  // An id already known keeps its peer, and its address is not counted a second time.
  if (peers_.contains(id)) return;
  auto created = std::make_unique<Peer>();
  Peer& peer = *created;
  peer.id = id;
  peer.address = std::move(address);
  peer.connectedAtMs = nowMs;
  peer.lastHeardMs = nowMs;
  peer.messages = RateLimiter(config_.maxMessagesPerSecond, 2.0 * config_.maxMessagesPerSecond, nowMs);
  peer.bytes = RateLimiter(config_.maxBytesPerSecond, 2.0 * config_.maxBytesPerSecond, nowMs);
  // The map takes over the unique_ptr, not the Peer's bytes, so `peer` and the raw pointers kept
  // elsewhere stay valid when the map grows. They last until RemovePeer erases the entry.
  peers_.emplace(id, std::move(created));
  // Counted before the handshake: connections that never say Hello hold a slot too.
  if (++addresses_[peer.address].connections > config_.maxClientsPerAddress) RefuseOverAddressLimit(peer);
}

// The count already includes the refused connection, hence the minus one: with a limit of 8, the
// ninth makes it 9 and the text says 8. `address` must not be used after Drop, which lowers the
// count and may erase the entry.
void RoomServer::RefuseOverAddressLimit(Peer& peer) {
  Address& address = addresses_[peer.address];
  std::string detail = std::to_string(address.connections - 1) + " connections from " + peer.address + " already";
  // Refusals at 0, 3000, 7000 and 12000 ms log the first, count the next two quietly, and log the
  // last with "(and 2 more refused in the last 12 s)". The flag is needed because a logged time of
  // 0 could also mean that nothing was logged yet.
  if (address.refusalLogged && nowMs_ - address.refusalLoggedMs < ADDRESS_REFUSALS_LOG_MS) {
    ++address.refusedQuietly;
    return Drop(peer, DisconnectReason::TooManyConnections, detail, true);
  }
  if (address.refusedQuietly > 0) {
    detail += " (and " + std::to_string(address.refusedQuietly) + " more refused in the last " +
              std::to_string((nowMs_ - address.refusalLoggedMs) / 1000) + " s)";
  }
  address.refusalLogged = true;
  address.refusalLoggedMs = nowMs_;
  address.refusedQuietly = 0;
  Drop(peer, DisconnectReason::TooManyConnections, detail);
}

// A client the server has dropped is gone from peers_, so a disconnect event that follows for it
// ends at the null check. A departure through here does not count towards totals_.dropped.
void RoomServer::OnDisconnect(PeerId id, std::int64_t nowMs) {
  nowMs_ = nowMs;
  Peer* peer = FindPeer(id);
  if (peer == nullptr) return;
  ServerLog::Info(peer->Describe() + " disconnected");
  RemovePeer(*peer);
}

// The cheap checks come first: size, then the byte allowance, and only then splitting and
// decoding, so a flooding client costs little work. Each packet from a known client restarts its
// idle time, whatever it holds.
void RoomServer::OnReceive(PeerId id, Channel channel, std::span<const std::uint8_t> packet, std::int64_t nowMs) {
  nowMs_ = nowMs;
  Peer* peer = FindPeer(id);
  if (peer == nullptr) return;
  totals_.bytesIn += packet.size();
  peer->lastHeardMs = nowMs;
  if (packet.size() > protocol::limits::PACKET_BYTES) return OnOversizedPacket(id, packet.size(), nowMs);
  if (!peer->bytes.Take(static_cast<double>(packet.size()), nowMs)) {
    return Drop(*peer, DisconnectReason::Flooding,
                "more than " + std::to_string(static_cast<int>(config_.maxBytesPerSecond)) + " bytes per second");
  }
  std::vector<std::span<const std::uint8_t>> bodies;
  bodies.swap(bodies_);  // reused between packets
  std::string error;
  if (!protocol::SplitPacket(packet, bodies, error)) {
    return Drop(*peer, DisconnectReason::ProtocolError, "malformed packet: " + error);
  }
  // Returns the vector's storage to bodies_ on each way out from here on, including the drops
  // inside the loop.
  struct GiveBack {
    std::vector<std::span<const std::uint8_t>>& bodies;
    std::vector<std::span<const std::uint8_t>>& slot;
    ~GiveBack() { slot.swap(bodies); }
  } giveBack{bodies, bodies_};
  for (std::span<const std::uint8_t> body : bodies) {
    if (!peer->messages.Take(1.0, nowMs)) {
      return Drop(
          *peer, DisconnectReason::Flooding,
          "more than " + std::to_string(static_cast<int>(config_.maxMessagesPerSecond)) + " messages per second");
    }
    std::optional<protocol::ClientMessage> message = protocol::DecodeClientMessage(body, error);
    if (!message) return Drop(*peer, DisconnectReason::ProtocolError, "malformed message: " + error);
    const auto type = static_cast<protocol::MessageType>(body[0]);
    // These types have their own size limit, checked on the single message, because several of
    // them can share a packet that is within the packet limit.
    const bool relayed = type == protocol::MessageType::SendRpc || type == protocol::MessageType::RaiseEvent ||
                         type == protocol::MessageType::SendState || type == protocol::MessageType::Instantiate;
    if (relayed && body.size() > protocol::limits::RELAYED_MESSAGE_BYTES) {
      return Drop(*peer, DisconnectReason::Oversized,
                  std::string(protocol::MessageTypeName(type)) + " of " + std::to_string(body.size()) + " bytes");
    }
    // Without this gate a JoinLobby sent first would reach a handler that dereferences
    // peer.universe, which Hello sets.
    if (peer->state == Peer::State::AwaitingHello && !std::holds_alternative<protocol::Hello>(*message)) {
      return Drop(*peer, DisconnectReason::ProtocolError,
                  "sent " + std::string(protocol::MessageTypeName(type)) + " before Hello");
    }
    ++totals_.messagesIn;
    Dispatch(*peer, *message, nowMs);
    peer = FindPeer(id);  // a handler may have dropped it
    if (peer == nullptr) return;
  }
  (void)channel;
}

// Serves both OnReceive and a transport that stops such a packet itself, so either way the client
// sees the same reason.
void RoomServer::OnOversizedPacket(PeerId id, std::size_t bytes, std::int64_t nowMs) {
  nowMs_ = nowMs;
  if (Peer* peer = FindPeer(id)) {
    Drop(*peer, DisconnectReason::Oversized,
         "packet of " + std::to_string(bytes) + " bytes (the limit is " +
             std::to_string(protocol::limits::PACKET_BYTES) + ")");
  }
}

// The visitor takes the message as non-const so that the SendRpc and SendState overloads can move
// its contents out. A message type for which no Handle overload fits does not compile.
void RoomServer::Dispatch(Peer& peer, protocol::ClientMessage& message, Clock now) {
  std::visit([&](auto& typed) { Handle(peer, typed, now); }, message);
}

// Frees `peer`, so a caller must not touch it afterwards. The order matters: the log line and the
// id are taken while the peer exists, queued reliable messages go out while the connection is
// open, and the transport closes it last. Unreliable messages still waiting are discarded. Quiet
// drops are counted too.
void RoomServer::Drop(Peer& peer, DisconnectReason reason, const std::string& detail, bool quiet) {
  if (!quiet) {
    ServerLog::Warning("dropped " + peer.Describe() + " (" + std::string(protocol::DisconnectReasonName(reason)) +
                       "): " + detail);
  }
  ++totals_.dropped;
  const PeerId id = peer.id;
  SendPending(peer, Channel::Reliable);  // an error reply queued for it goes out first
  RemovePeer(peer);
  transport_.Disconnect(id, reason);
}

// The room and lobby are left first, while the peer's universe still exists; the universe may be
// freed right after, once it has neither peers nor rooms.
void RoomServer::RemovePeer(Peer& peer) {
  if (peer.room != nullptr) RemoveMember(peer);
  LeaveLobbyOf(peer);
  if (Universe* universe = peer.universe) {
    universe->peers.erase(&peer);
    if (universe->peers.empty() && universe->rooms.empty()) universes_.erase(universe->gameVersion);
  }
  if (peer.state == Peer::State::Ready) --readyPeers_;
  // The entry goes only if it still names this connection, so one client's removal cannot
  // unregister another's.
  if (auto it = accounts_.find(peer.accountId); it != accounts_.end() && it->second == peer.id) accounts_.erase(it);
  // The count is lowered inside the condition. At zero the entry goes, and with it the address's
  // record of logged and quiet refusals.
  if (auto it = addresses_.find(peer.address); it != addresses_.end() && --it->second.connections == 0) {
    addresses_.erase(it);
  }
  // Flush dereferences each pointer in this queue, so one left behind would point to freed memory.
  std::erase(flushQueue_, &peer);
  peers_.erase(peer.id);
}

void RoomServer::Shutdown() {
  // Matches still running end with the server; their records go out as they stand.
  for (auto& [version, universe] : universes_) {
    for (auto& [name, room] : universe->rooms) {
      if (room->match) EndMatch(*room, "the server stopped");
    }
  }
  // The ids are copied because the second loop erases from peers_, which would break a direct
  // iteration over it. All pending messages are sent before the first connection closes.
  std::vector<PeerId> ids;
  ids.reserve(peers_.size());
  for (const auto& [id, peer] : peers_) ids.push_back(id);
  for (PeerId id : ids) {
    if (Peer* peer = FindPeer(id)) {
      SendPending(*peer, Channel::Reliable);
      SendPending(*peer, Channel::Unreliable);
    }
  }
  for (PeerId id : ids) {
    if (Peer* peer = FindPeer(id)) {
      // Rooms and lobbies go with their last members; nothing is announced to clients that go too.
      peer->room = nullptr;
      peer->lobby = nullptr;
      peers_.erase(id);
    }
    transport_.Disconnect(id, DisconnectReason::ServerShutdown);
  }
  // RemovePeer was bypassed above, so the maps and counters it would have kept in step are reset
  // here by hand.
  universes_.clear();
  addresses_.clear();
  accounts_.clear();
  flushQueue_.clear();
  readyPeers_ = 0;
  objectCount_ = 0;
  roomCount_ = 0;
  playersInRooms_ = 0;
}

// ---------------------------------------------------------------------------------------
// Sending

void RoomServer::Queue(Peer& peer, Channel channel, std::span<const std::uint8_t> framed) {
  std::vector<std::uint8_t>& buffer = peer.outgoing[static_cast<int>(channel)];
  const std::size_t cap =
      channel == Channel::Unreliable ? protocol::limits::UNRELIABLE_PACKET_BYTES : protocol::limits::PACKET_BYTES;
  // A message that would push the buffer over the cap starts a new packet: with a cap of 1000, 900
  // bytes waiting and 150 arriving, the 900 are sent first. A single message above the cap is
  // still queued, alone.
  if (!buffer.empty() && buffer.size() + framed.size() > cap) SendPending(peer, channel);
  // Marks the age of the oldest waiting message. Later ones leave it alone, so a steady stream
  // cannot put off the sending for ever.
  if (buffer.empty() && channel == Channel::Unreliable) peer.unreliableSinceMs = nowMs_;
  buffer.insert(buffer.end(), framed.begin(), framed.end());
  ++totals_.messagesOut;
  // The flag keeps a peer in flushQueue_ at most once. It stays set when SendPending empties a
  // buffer early, because the peer is still in the queue.
  if (!peer.queuedForFlush) {
    peer.queuedForFlush = true;
    flushQueue_.push_back(&peer);
  }
}

// Does nothing for an empty buffer, so callers can try both channels without asking. Clearing
// keeps the capacity for the next batch.
void RoomServer::SendPending(Peer& peer, Channel channel) {
  std::vector<std::uint8_t>& buffer = peer.outgoing[static_cast<int>(channel)];
  if (buffer.empty()) return;
  totals_.bytesOut += buffer.size();
  ++totals_.packetsOut;
  transport_.Send(peer.id, channel, buffer);
  buffer.clear();
}

void RoomServer::Flush(std::int64_t nowMs) {
  nowMs_ = nowMs;
  std::vector<Peer*>& queue = flushing_;  // kept between calls, so no allocation per turn
  queue.clear();
  // Swapping leaves flushQueue_ empty, so held peers can be put back into it while the loop walks
  // the old entries.
  queue.swap(flushQueue_);
  for (Peer* peer : queue) {
    const bool reliable = !peer->outgoing[static_cast<int>(Channel::Reliable)].empty();
    // With a batch time of 30 ms, a state message queued at 1000 leaves at the first Flush from
    // 1030 on, or earlier if a reliable message is waiting. Then both channels are sent, the
    // reliable one first.
    if (reliable || nowMs - peer->unreliableSinceMs >= config_.stateBatchMs) {
      peer->queuedForFlush = false;
      SendPending(*peer, Channel::Reliable);
      SendPending(*peer, Channel::Unreliable);
    } else {
      // queuedForFlush stays true here, matching the peer's place in the queue; Queue would
      // otherwise add it twice.
      flushQueue_.push_back(peer);  // its states wait for company a little longer
    }
  }
}

void RoomServer::BroadcastFramed(Room& room, std::span<const std::uint8_t> framed, std::int32_t except,
                                 Channel channel) {
  // The message was encoded once by the caller; each member's buffer gets a copy of the same
  // bytes.
  for (Member& member : room.members) {
    if (member.actor != except) Queue(*member.peer, channel, framed);
  }
}

// The client stays connected, unlike after Drop. The line is logged before the text is moved into
// the reply.
void RoomServer::Refuse(Peer& peer, Operation operation, ErrorCode code, std::string message, std::int32_t subject) {
  ServerLog::Info(peer.Describe() + ": " + std::string(protocol::OperationName(operation)) + " refused (" +
                  std::string(protocol::ErrorCodeName(code)) + "): " + message);
  Reply(peer, operation, code, std::move(message), subject);
}

void RoomServer::Reply(Peer& peer, Operation operation, ErrorCode code, std::string message, std::int32_t subject) {
  // The cut counts bytes and can split a character: if it leaves two bytes of a three-byte one,
  // the loop below removes both. Text with an invalid byte further in is shortened to just before
  // that byte.
  if (message.size() > protocol::limits::MESSAGE_TEXT_BYTES) message.resize(protocol::limits::MESSAGE_TEXT_BYTES);
  while (!message.empty() && !common::text::IsValidUtf8(message)) message.pop_back();
  SendTo(peer, protocol::ErrorReply{operation, code, std::move(message), subject});
}

// ---------------------------------------------------------------------------------------
// Handshake

void RoomServer::Handle(Peer& peer, const protocol::Hello& message, Clock now) {
  // Nothing about the account or universe is stored until all checks have passed. Where a failed
  // check sends an error, Reply comes before Drop, because Drop sends what is queued and then
  // frees the peer.
  if (peer.state != Peer::State::AwaitingHello) {
    return Drop(peer, DisconnectReason::ProtocolError, "second Hello");
  }
  if (message.protocolVersion != protocol::PROTOCOL_VERSION) {
    Reply(peer, Operation::Connect, ErrorCode::ProtocolVersionMismatch,
          "protocol version " + std::to_string(message.protocolVersion) + " is not supported (server speaks " +
              std::to_string(protocol::PROTOCOL_VERSION) + ")");
    return Drop(peer, DisconnectReason::ProtocolMismatch,
                "protocol version " + std::to_string(message.protocolVersion));
  }
  // Who the member is comes from the ticket alone; its text is never logged.
  std::optional<room_tickets::RoomTicket> ticket = CheckTicket(peer, message.ticket);
  // CheckTicket has already dropped the peer, so `peer` no longer refers to a live object.
  if (!ticket) return;
  const std::string& nickname = ticket->displayName;
  if (nickname.empty() || nickname.size() > protocol::limits::NICKNAME_BYTES || HasControlCharacters(nickname)) {
    Reply(peer, Operation::Connect, ErrorCode::InvalidArgument,
          "the ticket's display name must be set, printable and at most " +
              std::to_string(protocol::limits::NICKNAME_BYTES) + " bytes");
    return Drop(peer, DisconnectReason::ProtocolError, "bad display name in the room ticket");
  }
  // Counts clients that have completed Hello, not open connections; those still in the handshake
  // take no place here.
  if (readyPeers_ >= config_.maxClients) {
    Reply(peer, Operation::Connect, ErrorCode::ServerFull, "the server is full");
    return Drop(peer, DisconnectReason::ServerFull, std::to_string(readyPeers_) + " clients connected");
  }
  // One connection per account: the newer one wins, the older leaves its room as a leaver would.
  if (auto it = accounts_.find(ticket->accountId); it != accounts_.end()) {
    if (Peer* previous = FindPeer(it->second)) {
      // Runs the full removal, which erases the account's entry and so invalidates `it`; the
      // account is therefore registered afresh below.
      Drop(*previous, DisconnectReason::SignedInElsewhere,
           "account '" + ticket->accountId + "' connected again as client #" + std::to_string(peer.id));
    }
  }
  peer.state = Peer::State::Ready;
  ++readyPeers_;
  peer.accountId = ticket->accountId;
  peer.nickname = nickname;
  peer.gameVersion = message.gameVersion;
  accounts_[peer.accountId] = peer.id;
  // Looked up only after the older connection is dropped: if that was the last client of this
  // version, its universe may have just been freed, and an earlier reference would dangle.
  auto& universe = universes_[message.gameVersion];
  if (!universe) {
    universe = std::make_unique<Universe>();
    universe->gameVersion = message.gameVersion;
  }
  peer.universe = universe.get();
  universe->peers.insert(&peer);
  ServerLog::Info(peer.Describe() + " connected (account '" + peer.accountId + "', game version '" +
                  message.gameVersion + "')");
  SendTo(peer, protocol::Welcome{protocol::PROTOCOL_VERSION, static_cast<std::uint64_t>(now), peer.nickname});
  SendTo(peer, StatsOf(*universe));
}

// An empty result means the peer has been answered, dropped and freed, so the caller must return
// at once. Without a key, no ticket is accepted. That drop is quiet because the error line above
// it already tells of it.
std::optional<room_tickets::RoomTicket> RoomServer::CheckTicket(Peer& peer, const std::string& text) {
  if (!config_.ticketKey) {
    ServerLog::Error("refused " + peer.Describe() + ": the server holds no room ticket key");
    Reply(peer, Operation::Connect, ErrorCode::TicketBadSignature, "the server cannot check room tickets");
    Drop(peer, DisconnectReason::TicketRefused, "no room ticket key", true);
    return std::nullopt;
  }
  // Tickets are checked against wall-clock time in milliseconds since the epoch, not the event
  // time in nowMs_. A configured wallClockMs takes the place of the system clock.
  const std::int64_t wallMs =
      config_.wallClockMs
          ? config_.wallClockMs()
          : std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
  room_tickets::TicketCheck check = room_tickets::VerifyTicket(text, *config_.ticketKey, wallMs);
  if (check.problem == room_tickets::TicketProblem::None) return std::move(check.ticket);
  // Any problem other than expiry or a bad signature is reported to the client as a malformed
  // ticket.
  const ErrorCode code = check.problem == room_tickets::TicketProblem::Expired        ? ErrorCode::TicketExpired
                         : check.problem == room_tickets::TicketProblem::BadSignature ? ErrorCode::TicketBadSignature
                                                                                      : ErrorCode::TicketMalformed;
  const std::string problem(room_tickets::TicketProblemText(check.problem));
  Reply(peer, Operation::Connect, code, "room ticket refused: " + problem);
  Drop(peer, DisconnectReason::TicketRefused, "room ticket refused: " + problem);
  return std::nullopt;
}

// The client's time is returned unchanged, so a client that sent 5000 and gets the answer at 5040
// on its own clock can tell the round trip took 40 ms.
void RoomServer::Handle(Peer& peer, const protocol::Ping& message, Clock now) {
  SendTo(peer, protocol::Pong{message.clientTime, static_cast<std::uint64_t>(now)});
}

// ---------------------------------------------------------------------------------------
// Lobbies

Lobby& RoomServer::LobbyOf(Universe& universe, const protocol::LobbyRef& ref) {
  // Name and type together form the key, so lobbies with the same name but different types are
  // separate. One is created on first use and stays until ReleaseIfUnused finds it empty.
  auto& lobby = universe.lobbies[{ref.name, ref.type}];
  if (!lobby) {
    lobby = std::make_unique<Lobby>();
    lobby->ref = ref;
    lobby->universe = &universe;
  }
  return *lobby;
}

void RoomServer::Handle(Peer& peer, const protocol::JoinLobby& message, Clock) {
  if (peer.room != nullptr) {
    return Refuse(peer, Operation::JoinLobby, ErrorCode::InvalidOperation, "cannot join a lobby while in a room");
  }
  // Must come before LobbyOf. When the only member of a lobby without rooms joins it again,
  // leaving frees that lobby; a reference taken earlier would dangle.
  LeaveLobbyOf(peer);
  Lobby& lobby = LobbyOf(*peer.universe, message.lobby);
  lobby.members.insert(&peer);
  peer.lobby = &lobby;
  SendTo(peer, protocol::JoinedLobby{message.lobby});
  if (lobby.ref.type == protocol::LobbyType::Default) SendFullRoomList(peer, lobby);
  SendTo(peer, StatsOf(*peer.universe));
}

// Confirms with LeftLobby even when the peer was in no lobby.
void RoomServer::Handle(Peer& peer, const protocol::LeaveLobby&, Clock) {
  LeaveLobbyOf(peer);
  SendTo(peer, protocol::LeftLobby{});
}

void RoomServer::LeaveLobbyOf(Peer& peer) {
  if (peer.lobby == nullptr) return;
  Lobby& lobby = *peer.lobby;
  lobby.members.erase(&peer);
  peer.lobby = nullptr;
  // May free the lobby, so the peer's own pointer is cleared first and `lobby` is not used
  // afterwards.
  ReleaseIfUnused(lobby);
}

void RoomServer::ReleaseIfUnused(Lobby& lobby) {
  if (!lobby.members.empty() || !lobby.rooms.empty()) return;
  lobby.universe->lobbies.erase({lobby.ref.name, lobby.ref.type});  // frees `lobby`
}

void RoomServer::MarkChanged(Room& room) {
  // Stored by name rather than by pointer, so that a room closed before the next push can still be
  // reported as removed. Several changes to one room in between become a single entry.
  if (room.lobby != nullptr) room.lobby->changedRooms[room.name] = true;
}

void RoomServer::SendFullRoomList(Peer& peer, Lobby& lobby) {
  protocol::RoomList list;
  list.full = true;
  std::size_t bytes = 0;
  // Sends the part collected so far and starts the next. Only the first part carries full = true.
  auto send = [&] {
    SendTo(peer, list);
    list.rooms.clear();
    list.full = false;
    bytes = 0;
  };
  for (Room* room : lobby.rooms) {
    if (!room->isVisible) continue;
    protocol::RoomInfo info = room->Info();
    const std::size_t size = room->name.size() + protocol::EncodedSize(info.properties) + 16;
    // The size is an estimate, compared with half the message limit. A room too big for a part on
    // its own still goes out, because a part is closed only once it holds something.
    if (!list.rooms.empty() &&
        (bytes + size > ROOM_LIST_CHUNK_BYTES || list.rooms.size() == protocol::limits::ROOM_LIST_ENTRIES)) {
      send();
    }
    list.rooms.push_back(std::move(info));
    bytes += size;
  }
  // `full` is still true only if nothing has been sent, so a lobby with no visible rooms gets one
  // empty full list.
  if (list.full || !list.rooms.empty()) send();
}

void RoomServer::PushLobbyChanges(Lobby& lobby) {
  if (lobby.changedRooms.empty()) return;
  std::map<std::string, bool> changed;
  // The changes are taken even when nobody will receive them, so they do not pile up in lobbies
  // without listeners.
  changed.swap(lobby.changedRooms);
  if (lobby.members.empty() || lobby.ref.type != protocol::LobbyType::Default) return;
  Universe& universe = *lobby.universe;
  std::vector<protocol::RoomList> messages(1);
  std::size_t bytes = 0;
  for (const auto& [name, exists] : changed) {
    protocol::RoomInfo info;
    auto it = universe.rooms.find(name);
    // The room's state is read now, not when it changed. A room that was closed, or whose name now
    // belongs to a room in another lobby, is reported as removed; one created and closed between
    // two pushes is too.
    if (it != universe.rooms.end() && it->second->lobby == &lobby) {
      info = it->second->Info();
    } else {
      info.name = name;
      info.removed = true;
    }
    const std::size_t size = info.name.size() + protocol::EncodedSize(info.properties) + 16;
    if (!messages.back().rooms.empty() &&
        (bytes + size > ROOM_LIST_CHUNK_BYTES || messages.back().rooms.size() == protocol::limits::ROOM_LIST_ENTRIES)) {
      messages.emplace_back();
      bytes = 0;
    }
    messages.back().rooms.push_back(std::move(info));
    bytes += size;
  }
  for (const protocol::RoomList& message : messages) {
    // Each part is encoded once and the bytes are queued for every member. A part that fails to
    // encode is logged by Encode and skipped.
    if (!Encode(message, scratch_)) continue;
    for (Peer* member : lobby.members) Queue(*member, Channel::Reliable, scratch_);
  }
}

protocol::AppStats RoomServer::StatsOf(const Universe& universe) const {
  // A universe's peers join it in Hello, so connections still in the handshake are not counted as
  // online.
  return {static_cast<std::int32_t>(universe.peers.size()), universe.playersInRooms,
          static_cast<std::int32_t>(universe.rooms.size())};
}

// ---------------------------------------------------------------------------------------
// Time

void RoomServer::Tick(std::int64_t nowMs) {
  nowMs_ = nowMs;
  if (nowMs >= nextSweepMs_) {
    nextSweepMs_ = nowMs + SWEEP_INTERVAL_MS;
    // Drop erases from peers_, so late clients are collected first and dropped after the
    // iteration.
    std::vector<std::pair<PeerId, bool>> late;  // (peer, still in the handshake)
    for (const auto& [id, peer] : peers_) {
      // The handshake is timed from the connection, silence from the last packet. As checks run at
      // most every 250 ms, an idle limit of 10000 ms ends a connection somewhat after it, about
      // 10250 ms at the latest if Tick runs often.
      if (peer->state == Peer::State::AwaitingHello) {
        if (nowMs - peer->connectedAtMs > config_.handshakeTimeoutMs) late.emplace_back(id, true);
      } else if (nowMs - peer->lastHeardMs > config_.idleTimeoutMs) {
        late.emplace_back(id, false);
      }
    }
    for (const auto& [id, handshake] : late) {
      if (Peer* peer = FindPeer(id)) {
        if (handshake) {
          Drop(*peer, DisconnectReason::HandshakeTimeout,
               "no Hello within " + std::to_string(config_.handshakeTimeoutMs) + " ms");
        } else {
          Drop(*peer, DisconnectReason::IdleTimeout, "silent for " + std::to_string(nowMs - peer->lastHeardMs) + " ms");
        }
      }
    }
  }
  if (nowMs >= nextLobbyPushMs_) {
    nextLobbyPushMs_ = nowMs + config_.lobbyIntervalMs;
    for (auto& [version, universe] : universes_) {
      for (auto& [key, lobby] : universe->lobbies) PushLobbyChanges(*lobby);
      const protocol::AppStats stats = StatsOf(*universe);
      const protocol::AppStats& pushed = universe->pushedStats;
      // Clients outside rooms get the figures only when one differs from the last push. Newcomers
      // do not depend on this, since Hello sends them the current ones.
      if (stats.playersOnline != pushed.playersOnline || stats.playersInRooms != pushed.playersInRooms ||
          stats.rooms != pushed.rooms) {
        universe->pushedStats = stats;
        if (Encode(stats, scratch_)) {
          for (Peer* peer : universe->peers) {
            if (peer->room == nullptr) Queue(*peer, Channel::Reliable, scratch_);
          }
        }
      }
    }
  }
  if (config_.statsIntervalMs > 0 && nowMs >= nextStatsMs_) {
    // The first pass only sets the next time, since no interval has gone by to measure rates over.
    // An interval of 0 or less turns the line off.
    if (nextStatsMs_ != 0) LogStats(nowMs);
    nextStatsMs_ = nowMs + config_.statsIntervalMs;
  }
}

ServerStats RoomServer::Stats() const {
  // Traffic counters are running totals copied from totals_; the figures filled in below describe
  // the present moment.
  ServerStats stats = totals_;
  stats.clients = static_cast<int>(peers_.size());
  stats.rooms = roomCount_;
  stats.objects = objectCount_;
  for (const auto& [version, universe] : universes_) stats.lobbies += static_cast<int>(universe->lobbies.size());
  stats.playersInRooms = playersInRooms_;
  return stats;
}

void RoomServer::LogStats(Clock) {
  const ServerStats now = Stats();
  // Rates are the growth since the last line divided by the configured interval: messagesIn going
  // from 5000 to 8000 over 60000 ms prints 50. `dropped` is printed as the total since the start.
  // snprintf cuts a line that does not fit the buffer.
  const double seconds = static_cast<double>(config_.statsIntervalMs) / 1000.0;
  char line[256];
  std::snprintf(line, sizeof line,
                "status: clients=%d rooms=%d in_rooms=%d msgs_in/s=%.0f msgs_out/s=%.0f packets_out/s=%.0f "
                "kB_in/s=%.1f kB_out/s=%.1f dropped=%llu",
                now.clients, now.rooms, now.playersInRooms,
                static_cast<double>(now.messagesIn - atLastStats_.messagesIn) / seconds,
                static_cast<double>(now.messagesOut - atLastStats_.messagesOut) / seconds,
                static_cast<double>(now.packetsOut - atLastStats_.packetsOut) / seconds,
                static_cast<double>(now.bytesIn - atLastStats_.bytesIn) / seconds / 1024.0,
                static_cast<double>(now.bytesOut - atLastStats_.bytesOut) / seconds / 1024.0,
                static_cast<unsigned long long>(now.dropped));
  ServerLog::Info(line);
  atLastStats_ = now;
}

}  // namespace roomserver
