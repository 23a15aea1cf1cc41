/*
 * Keeps the client's side of a session with the game server: connection state, lobby, current room
 * with its players, and an estimate of the server's clock. Requests check the state, then append
 * an encoded message to a buffer per channel, which SendOutgoing hands to the transport. Service
 * runs the other direction: Poll decodes packets into a queue, and Handle applies each message to
 * the local state before telling the listener. Most requests change nothing locally; the server's
 * answer does. Service must keep being called, also after Disconnect, because the end of a
 * connection is reported from there.
 */
#include "platform/multiplayer/MultiplayerClient.h"

#include <type_traits>

#include "engine/base/Log.h"

namespace platform::multiplayer {

using engine::Log;
using protocol::Channel;

// The clock must count milliseconds, since its values are compared with the ping interval and the
// keep-alive window.
MultiplayerClient::MultiplayerClient(TransportFactory factory, Clock clock)
    : factory_(std::move(factory)), now_(std::move(clock)) {}

// Buffered messages go out before the goodbye. The listener hears nothing of this disconnect,
// because nobody polls the transport afterwards.
MultiplayerClient::~MultiplayerClient() {
  if (transport_ && IsConnected()) {
    SendOutgoing();
    transport_->Disconnect();
  }
}

// Encodes a message into the channel's buffer. True means it was accepted, not that it has left:
// it goes out with SendOutgoing, or earlier when the buffer fills up.
template <class M>
bool MultiplayerClient::Send(const M& message, Channel channel) {
  if (!transport_) return false;
  constexpr bool handshake = std::is_same_v<M, protocol::Hello>;
  // Hello is what makes the server answer with a welcome, so it alone may go out before the client
  // counts as connected.
  if (!handshake && (!IsConnected() || state_ == ClientState::Disconnecting)) return false;
  std::vector<std::uint8_t>& buffer = outgoing_[static_cast<int>(channel)];
  const std::size_t before = buffer.size();
  std::string error;
  if (!protocol::AppendMessage(buffer, message, &error)) {
    Log::Error("Multiplayer: " + std::string(protocol::MessageTypeName(M::TYPE)) + " not sent: " + error);
    return false;
  }
  constexpr bool relayed = std::is_same_v<M, protocol::SendRpc> || std::is_same_v<M, protocol::RaiseEvent> ||
                           std::is_same_v<M, protocol::SendState> || std::is_same_v<M, protocol::Instantiate>;
  // The size without the 3 bytes that precede each message body. If the buffer grew from 100 to
  // 153 bytes, the body is 50.
  const std::size_t body = buffer.size() - before - 3;
  if (relayed && body > protocol::limits::RELAYED_MESSAGE_BYTES) {
    // Cuts the buffer back to where it was, so the messages already waiting in it still go out.
    buffer.resize(before);
    Log::Error("Multiplayer: " + std::string(protocol::MessageTypeName(M::TYPE)) +
               " not sent: " + std::to_string(body) + " bytes is more than the server relays");
    return false;
  }
  const std::size_t cap =
      channel == Channel::Unreliable ? protocol::limits::UNRELIABLE_PACKET_BYTES : protocol::limits::PACKET_BYTES;
  // A message that would push the packet over the cap starts a new one. With a cap of 1200, 1000
  // bytes waiting and 300 added, the first 1000 are handed to the transport and the 300 stay
  // buffered. When nothing was waiting there is nothing to split off, so the message stays whole.
  if (buffer.size() > cap && before > 0) {
    std::vector<std::uint8_t> last(buffer.begin() + static_cast<std::ptrdiff_t>(before), buffer.end());
    buffer.resize(before);
    transport_->Send(channel, std::move(buffer));
    buffer = std::move(last);
  }
  return true;
}

// Logs a refused precondition and returns the condition, so callers can test and report in one
// expression.
bool MultiplayerClient::Require(bool condition, std::string_view operation, std::string_view why) const {
  if (!condition) Log::Error("Multiplayer: " + std::string(operation) + " refused: " + std::string(why));
  return condition;
}

// ---------------------------------------------------------------------------------------
// Connection

bool MultiplayerClient::Connect(std::string ticket, std::string gameVersion) {
  // A refusal here or in the checks below leaves the state at Disconnected, so the caller can
  // simply try again.
  if (!Require(state_ == ClientState::Disconnected, "Connect", "already connected or connecting")) return false;
  if (!Require(!ticket.empty(), "Connect", "no room ticket (the backend signs one)")) return false;
  if (!Require(ticket.size() <= room_tickets::MAX_TICKET_BYTES, "Connect", "the room ticket is too long")) return false;
  // Each connection gets a fresh transport; EnetClientTransport, for one, can be started only
  // once.
  transport_ = factory_ ? factory_() : nullptr;
  if (!Require(transport_ != nullptr, "Connect", "no transport")) return false;
  ticket_ = std::move(ticket);
  nickname_.clear();
  gameVersion_ = std::move(gameVersion);
  state_ = ClientState::Connecting;
  // From here on, whatever an earlier connection left behind is cleared before the transport
  // starts, so that none of it is mixed into the new one.
  clock_.Reset();
  stats_ = {};
  pendingCause_.reset();
  holding_ = false;
  inLobby_ = false;
  incoming_.clear();
  for (auto& buffer : outgoing_) buffer.clear();
  transport_->Connect();
  return true;
}

// Only begins the disconnect. The room and the transport stay until Service handles the
// transport's Disconnected event, and OnDisconnected comes then.
void MultiplayerClient::Disconnect() {
  if (state_ == ClientState::Disconnected || state_ == ClientState::Disconnecting || !transport_) return;
  // Must come before the state change and the transport's Disconnect, so that messages already
  // accepted are sent ahead of the goodbye.
  SendOutgoing();
  state_ = ClientState::Disconnecting;
  // A cause recorded earlier, such as a refused ticket, says more than the client's own request
  // and is kept.
  if (!pendingCause_) pendingCause_ = DisconnectCause::ClientRequest;
  transport_->Disconnect();
}

// Ends the connection after something the client cannot go on from. The first cause wins, and
// messages still queued are dropped because the stream can no longer be relied on. OnDisconnected
// follows later, through Service.
void MultiplayerClient::Fail(DisconnectCause cause, const std::string& why) {
  Log::Error("Multiplayer: " + why + "; disconnecting");
  if (!pendingCause_) pendingCause_ = cause;
  state_ = ClientState::Disconnecting;
  incoming_.clear();
  if (transport_) transport_->Disconnect();
}

void MultiplayerClient::SetBackground(bool background) {
  // Repeating the same value must not restart the window that Service measures from
  // backgroundSinceMs_.
  if (background == background_) return;
  background_ = background;
  backgroundSinceMs_ = now_();
}

// Returns 0 while the clock has no estimate; the welcome message gives it the first one.
std::int64_t MultiplayerClient::ServerTimeMs() const { return clock_.Known() ? clock_.ServerNow(now_()) : 0; }

// Hands each channel's buffer over as one packet, skipping empty ones, and then asks the transport
// to send at once.
void MultiplayerClient::SendOutgoing() {
  if (!transport_) return;
  for (std::uint8_t channel = 0; channel < protocol::CHANNEL_COUNT; ++channel) {
    std::vector<std::uint8_t>& buffer = outgoing_[channel];
    if (buffer.empty()) continue;
    transport_->Send(static_cast<Channel>(channel), std::move(buffer));
    // A moved-from vector has no guaranteed content, so it is cleared before new messages are
    // appended.
    buffer.clear();
  }
  transport_->Flush();
}

// One step of the client, to be called regularly. Messages are handled, and the listener is
// called, on the calling thread. While holding_ is set, messages stay queued in order, yet polling
// and pings go on, which keeps the connection alive.
void MultiplayerClient::Service() {
  if (transport_) Poll();
  // holding_ is read again before each message, so a listener can stop the queue halfway through.
  while (!holding_ && !incoming_.empty()) {
    // Taken out of the queue before it is handled, because a handler may clear incoming_ and would
    // otherwise destroy the message it is working on.
    Incoming item = std::move(incoming_.front());
    incoming_.pop_front();
    if (item.disconnected) {
      HandleDisconnected(*item.disconnected);
    } else {
      Handle(*item.message);
    }
  }
  // A handler above may have ended the connection. While connecting there is nothing to ping
  // either, since Send accepts only Hello then.
  if (!transport_ || state_ == ClientState::Disconnected || state_ == ClientState::Connecting ||
      state_ == ClientState::Disconnecting) {
    return;
  }
  const std::int64_t now = now_();
  if (now >= nextPingMs_) {
    nextPingMs_ = now + PING_INTERVAL_MS;
    Send(protocol::Ping{static_cast<std::uint64_t>(now)});
  }
  // With keepAliveSeconds_ at 60, the connection closes on the first call made more than 60000 ms
  // after the switch to the background.
  if (background_ && static_cast<double>(now - backgroundSinceMs_) > static_cast<double>(keepAliveSeconds_) * 1000.0) {
    Log::Debug("Multiplayer: the keep-alive window in the background ran out; disconnecting");
    // Recorded beforehand, because the transport will report only a client request and the
    // listener should get the real cause.
    pendingCause_ = DisconnectCause::BackgroundTimeout;
    state_ = ClientState::Disconnecting;
    transport_->Disconnect();
  }
}

// Empties the transport's event queue. Apart from pongs, messages and the final disconnect are
// queued in arrival order, so what came before a disconnect is handled before it.
void MultiplayerClient::Poll() {
  std::vector<std::span<const std::uint8_t>> bodies;
  std::string error;
  while (transport_) {
    std::optional<protocol::TransportEvent> event = transport_->Poll();
    if (!event) break;
    switch (event->kind) {
      case protocol::TransportEvent::Kind::Connected:
        // If Disconnect was called in the meantime the state has moved on, and no handshake is
        // started.
        if (state_ == ClientState::Connecting) {
          Send(protocol::Hello{protocol::PROTOCOL_VERSION, gameVersion_, ticket_});
          SendOutgoing();
        }
        break;
      case protocol::TransportEvent::Kind::Received: {
        // Packets that arrive during the goodbye are dropped, but the loop goes on because the
        // Disconnected event is still to come.
        if (state_ == ClientState::Disconnecting) break;
        if (!protocol::SplitPacket(event->packet, bodies, error)) {
          Fail(DisconnectCause::ProtocolError, "malformed packet from the server: " + error);
          break;
        }
        for (std::span<const std::uint8_t> body : bodies) {
          std::optional<protocol::ServerMessage> message = protocol::DecodeServerMessage(body, error);
          if (!message) {
            Fail(DisconnectCause::ProtocolError, "malformed message from the server: " + error);
            break;
          }
          if (const auto* pong = std::get_if<protocol::Pong>(&*message)) {
            Handle(*pong);  // the clock does not wait for held messages
          } else {
            incoming_.push_back({std::move(message), std::nullopt});
          }
        }
        break;
      }
      case protocol::TransportEvent::Kind::Disconnected:
        incoming_.push_back({std::nullopt, event->reason});
        break;
    }
  }
}

// Returns the client to its unconnected state. The listener is called last, when everything is
// reset, so it may call Connect from OnDisconnected.
void MultiplayerClient::HandleDisconnected(DisconnectCause cause) {
  if (state_ == ClientState::Disconnected) return;
  // A recorded cause beats the transport's. If the server refuses the ticket and then closes, the
  // transport may say ConnectionLost while the listener gets TicketRefused.
  const DisconnectCause reported = pendingCause_.value_or(cause);
  const bool wasClosing = state_ == ClientState::Disconnecting;
  state_ = ClientState::Disconnected;
  room_.reset();
  inLobby_ = false;
  background_ = false;
  holding_ = false;
  incoming_.clear();
  for (auto& buffer : outgoing_) buffer.clear();
  // Destroying the transport may wait for its thread to finish.
  transport_.reset();
  pendingCause_.reset();
  if (!wasClosing || reported != DisconnectCause::ClientRequest) {
    Log::Debug("Multiplayer: disconnected (" + std::string(protocol::DisconnectReasonName(reported)) + ")");
  }
  if (listener_) listener_->OnDisconnected(reported);
}

// ---------------------------------------------------------------------------------------
// Requests

bool MultiplayerClient::JoinLobby(const Lobby& lobby) {
  // Only sends the request; inLobby_ changes when the server confirms with JoinedLobby.
  if (!Require(state_ == ClientState::ConnectedToMaster, "JoinLobby", "not connected, or in a room")) return false;
  return Send(protocol::JoinLobby{lobby});
}

bool MultiplayerClient::LeaveLobby() {
  if (!Require(inLobby_, "LeaveLobby", "not in a lobby")) return false;
  return Send(protocol::LeaveLobby{});
}

// Asks for a new room. The Room object is built when JoinedRoom arrives; a refusal arrives as an
// ErrorReply and ends in OnCreateRoomFailed.
bool MultiplayerClient::CreateRoom(const std::string& name, const RoomOptions& options, const Lobby& lobby) {
  if (!Require(state_ == ClientState::ConnectedToMaster, "CreateRoom", "not connected, or in or joining a room")) {
    return false;
  }
  protocol::CreateRoom message;
  message.name = name;
  message.lobby = lobby;
  message.options.maxPlayers = options.MaxPlayers;
  message.options.isOpen = options.IsOpen;
  message.options.isVisible = options.IsVisible;
  message.options.cleanupCacheOnLeave = options.CleanupCacheOnLeave;
  message.options.properties = options.CustomRoomProperties;
  message.options.lobbyProperties = options.CustomRoomPropertiesForLobby;
  if (!Send(message)) return false;
  // Blocks a second room request until the answer comes. It is set only after Send succeeded, as
  // no reply would ever lead back out of Joining otherwise.
  state_ = ClientState::Joining;
  return true;
}

// Follows the same path as CreateRoom: Joining until the server answers with JoinedRoom or an
// error.
bool MultiplayerClient::JoinRoom(const std::string& name, const std::string& password) {
  if (!Require(state_ == ClientState::ConnectedToMaster, "JoinRoom", "not connected, or in or joining a room")) {
    return false;
  }
  if (!Send(protocol::JoinRoom{name, password})) return false;
  state_ = ClientState::Joining;
  return true;
}

// Leaves the choice of room to the server, which gets the expected properties and the filter. When
// none is found, OnJoinRandomFailed is called and the state returns to ConnectedToMaster.
bool MultiplayerClient::JoinRandomRoom(const JoinRandomRoomParams& params) {
  if (!Require(state_ == ClientState::ConnectedToMaster, "JoinRandomRoom", "not connected, or in or joining a room")) {
    return false;
  }
  protocol::JoinRandomRoom message;
  message.lobby = params.TypedLobby;
  message.expectedMaxPlayers = params.ExpectedMaxPlayers;
  message.expectedProperties = params.ExpectedCustomRoomProperties;
  message.filter = params.SqlLobbyFilter;
  message.mode = params.MatchingType;
  if (!Send(message)) return false;
  state_ = ClientState::Joining;
  return true;
}

bool MultiplayerClient::LeaveRoom() {
  if (!Require(state_ == ClientState::InRoom, "LeaveRoom", "not in a room")) return false;
  if (!Send(protocol::LeaveRoom{})) return false;
  // room_ stays readable until LeftRoom arrives, but InRoom is over, so the room messages handled
  // in between are ignored.
  state_ = ClientState::Leaving;
  return true;
}

// Searches the members for the one marked local. The room owns the player, so the pointer must not
// be kept after the room is gone.
Player* MultiplayerClient::LocalPlayer() const {
  if (!room_) return nullptr;
  for (const auto& [actor, player] : room_->players_) {
    if (player->IsLocal()) return player.get();
  }
  return nullptr;
}

// Null outside a room, and also when the master's number matches no present member.
Player* MultiplayerClient::MasterClient() const { return room_ ? room_->GetPlayer(room_->master_) : nullptr; }

bool MultiplayerClient::IsMasterClient() const {
  const Player* local = LocalPlayer();
  // A local player exists only in a room, so room_ needs no check of its own here.
  return local != nullptr && room_->master_ == local->ActorNumber();
}

// master_ is left alone here; it changes when the server announces the new master, and the
// listener is told then.
bool MultiplayerClient::SetMasterClient(const Player& player) {
  if (!Require(IsMasterClient(), "SetMasterClient", "only the master client hands over its role")) return false;
  return Send(protocol::SetMaster{player.ActorNumber()});
}

bool MultiplayerClient::KickMember(const Player& player) {
  if (!Require(InRoom(), "KickMember", "not in a room")) return false;
  if (!Require(IsMasterClient(), "KickMember", "only the master client kicks members")) return false;
  if (!Require(!player.IsLocal(), "KickMember", "the master client cannot kick itself")) return false;
  return Send(protocol::KickMember{player.ActorNumber()});
}

// Actor number 0 stands for the room itself. The local copy changes only when PropertiesChanged
// comes back.
bool MultiplayerClient::SetRoomProperties(const Properties& changes) {
  if (!Require(InRoom(), "SetCustomProperties", "not in a room")) return false;
  if (!Require(IsMasterClient(), "SetCustomProperties", "only the master client writes room properties")) return false;
  return Send(protocol::SetProperties{0, changes});
}

// Members may write their own properties; the master client may write anyone's.
bool MultiplayerClient::SetPlayerProperties(std::int32_t actor, const Properties& changes) {
  if (!Require(InRoom(), "SetCustomProperties", "not in a room")) return false;
  const Player* local = LocalPlayer();
  if (!Require(IsMasterClient() || (local != nullptr && local->ActorNumber() == actor), "SetCustomProperties",
               "only the master client writes another member's properties")) {
    return false;
  }
  return Send(protocol::SetProperties{actor, changes});
}

bool MultiplayerClient::SetRoomState(std::optional<std::uint8_t> maxPlayers, std::optional<bool> open,
                                     std::optional<bool> visible) {
  if (!Require(InRoom(), "SetRoomState", "not in a room")) return false;
  if (!Require(IsMasterClient(), "SetRoomState", "only the master client changes the room")) return false;
  protocol::SetRoomState message;
  // Each value travels with a flag that says whether it counts. SetIsOpen(false) sends setOpen
  // true with isOpen false, while setMaxPlayers is false and the 0 beside it is only filler.
  message.setMaxPlayers = maxPlayers.has_value();
  message.maxPlayers = maxPlayers.value_or(0);
  message.setOpen = open.has_value();
  message.isOpen = open.value_or(true);
  message.setVisible = visible.has_value();
  message.isVisible = visible.value_or(true);
  return Send(message);
}

bool MultiplayerClient::SendRpc(std::int32_t viewId, const std::string& method, RpcTarget target,
                                std::int32_t targetActor, protocol::ValueArray args) {
  // Refuses without logging, unlike the requests that use Require; callers have to look at the
  // result.
  if (!InRoom()) return false;
  return Send(protocol::SendRpc{viewId, method, target, targetActor, std::move(args),
                                static_cast<std::uint64_t>(ServerTimeMs())});
}

bool MultiplayerClient::RaiseEvent(std::uint8_t code, protocol::Value content, EventReceivers receivers,
                                   std::vector<std::int32_t> targetActors) {
  if (!Require(InRoom(), "RaiseEvent", "not in a room")) return false;
  return Send(protocol::RaiseEvent{code, receivers, std::move(targetActors), std::move(content)});
}

// These senders for networked objects also refuse quietly outside a room. They change nothing
// locally.
bool MultiplayerClient::SendInstantiate(const protocol::Instantiate& message) { return InRoom() && Send(message); }
bool MultiplayerClient::SendDestroy(std::int32_t viewId) { return InRoom() && Send(protocol::Destroy{viewId}); }
bool MultiplayerClient::SendDestroyPlayerObjects(std::int32_t actor) {
  return InRoom() && Send(protocol::DestroyPlayerObjects{actor});
}
bool MultiplayerClient::SendDestroyAll() { return InRoom() && Send(protocol::DestroyAll{}); }
bool MultiplayerClient::SendTransferOwnership(std::int32_t viewId, std::int32_t newOwner) {
  return InRoom() && Send(protocol::TransferOwnership{viewId, newOwner});
}
bool MultiplayerClient::SendRequestOwnership(std::int32_t viewId) {
  return InRoom() && Send(protocol::RequestOwnership{viewId});
}
// Goes over the unreliable channel, so an update can be lost. The server time sent along tells
// when the state was taken.
bool MultiplayerClient::SendState(std::vector<protocol::StateEntry> entries) {
  if (!InRoom()) return false;
  return Send(protocol::SendState{static_cast<std::uint64_t>(ServerTimeMs()), std::move(entries)}, Channel::Unreliable);
}
bool MultiplayerClient::SendLoadScene(const std::string& scene) {
  if (!InRoom() || !Send(protocol::LoadScene{scene})) return false;
  room_->scene_ = scene;  // the server tells the others, not the sender
  return true;
}

// ---------------------------------------------------------------------------------------
// Incoming

void MultiplayerClient::Handle(const protocol::ServerMessage& message) {
  // Once a disconnect has begun, messages still in the queue have no effect.
  if (state_ == ClientState::Disconnected || state_ == ClientState::Disconnecting) return;
  // Picks the overload for the type held. A new message type needs its own Handle: without one it
  // would convert back to ServerMessage and call this function again without end.
  std::visit([this](const auto& typed) { Handle(typed); }, message);
}

void MultiplayerClient::Handle(const protocol::Welcome& message) {
  if (state_ != ClientState::Connecting) return Fail(DisconnectCause::ProtocolError, "unexpected welcome");
  // Set before the ping below, because Send refuses it while the client is still connecting.
  state_ = ClientState::ConnectedToMaster;
  nickname_ = message.nickname;
  clock_.SetInitial(static_cast<std::int64_t>(message.serverTime), now_());
  const std::int64_t now = now_();
  nextPingMs_ = now + PING_INTERVAL_MS;
  Send(protocol::Ping{static_cast<std::uint64_t>(now)});  // the first sample for the clock, at once
  if (listener_) listener_->OnConnectedToMaster();
}

// Also called straight from Poll, so samples are taken even while other messages are held; a delay
// in the queue would distort them.
void MultiplayerClient::Handle(const protocol::Pong& message) {
  clock_.AddSample(static_cast<std::int64_t>(message.clientTime), static_cast<std::int64_t>(message.serverTime),
                   now_());
}

// Sorts a refusal by the request it answers: a refused connection, a failed room request, or
// anything else, which goes to OnOperationFailed.
void MultiplayerClient::Handle(const protocol::ErrorReply& message) {
  const std::string text = std::string(protocol::ErrorCodeName(message.code)) + ": " + message.message;
  switch (message.operation) {
    case protocol::Operation::Connect:
      Log::Error("Multiplayer: the server refused the connection (" + text + ")");
      switch (message.code) {
        case ErrorCode::ProtocolVersionMismatch:
          // Here and in the cases below only the cause is stored. The listener gets it when the
          // transport reports the disconnect.
          pendingCause_ = DisconnectCause::ProtocolMismatch;
          break;
        case ErrorCode::ServerFull:
          pendingCause_ = DisconnectCause::ServerFull;
          break;
        case ErrorCode::TicketMalformed:
        case ErrorCode::TicketBadSignature:
        case ErrorCode::TicketExpired:
          pendingCause_ = DisconnectCause::TicketRefused;
          break;
        default:
          pendingCause_ = DisconnectCause::ProtocolError;
          break;
      }
      return;
    case protocol::Operation::CreateRoom:
    case protocol::Operation::JoinRoom:
    case protocol::Operation::JoinRandomRoom:
      // Restored before the callbacks, so a listener can try another room from within its failure
      // callback.
      if (state_ == ClientState::Joining) state_ = ClientState::ConnectedToMaster;
      Log::Debug("Multiplayer: " + std::string(protocol::OperationName(message.operation)) + " failed (" + text + ")");
      if (!listener_) return;
      if (message.operation == protocol::Operation::CreateRoom) {
        listener_->OnCreateRoomFailed(message.code, message.message);
      } else if (message.operation == protocol::Operation::JoinRoom) {
        listener_->OnJoinRoomFailed(message.code, message.message);
      } else {
        listener_->OnJoinRandomFailed(message.code, message.message);
      }
      return;
    default:
      Log::Error("Multiplayer: " + std::string(protocol::OperationName(message.operation)) + " refused (" + text + ")");
      if (listener_) listener_->OnOperationFailed(message.operation, message.code, message.message, message.subject);
      return;
  }
}

void MultiplayerClient::Handle(const protocol::JoinedLobby& message) {
  // Updated before the callback, so the listener already sees the new lobby.
  inLobby_ = true;
  lobby_ = message.lobby;
  if (listener_) listener_->OnJoinedLobby();
}

void MultiplayerClient::Handle(const protocol::LeftLobby&) {
  inLobby_ = false;
  if (listener_) listener_->OnLeftLobby();
}

// The list is passed on without being stored; a listener that wants the whole picture has to
// gather it.
void MultiplayerClient::Handle(const protocol::RoomList& message) {
  if (listener_) listener_->OnRoomListUpdate(message.rooms);
}

void MultiplayerClient::Handle(const protocol::AppStats& message) {
  stats_ = message;
  if (listener_) listener_->OnAppStatsUpdate();
}

void MultiplayerClient::Handle(const protocol::JoinedRoom& message) {
  if (state_ == ClientState::InRoom) return Fail(DisconnectCause::ProtocolError, "joined a room while in one");
  room_ = std::make_unique<Room>(*this, message);
  // Entering a room ends the lobby membership without an OnLeftLobby call.
  inLobby_ = false;
  // InRoom comes before the callbacks, so that they can already send room messages.
  state_ = ClientState::InRoom;
  if (!listener_) return;
  if (message.created) listener_->OnCreatedRoom();
  // Tested again in case the first callback led to the loss of the room.
  if (room_) listener_->OnJoinedRoom();
}

void MultiplayerClient::Handle(const protocol::LeftRoom& message) {
  // The room and its players are destroyed before the callbacks, so a listener must not use
  // pointers to them in OnKicked or OnLeftRoom.
  room_.reset();
  if (state_ == ClientState::Leaving || state_ == ClientState::InRoom) state_ = ClientState::ConnectedToMaster;
  if (message.reason == protocol::LeaveReason::Kicked) {
    Log::Debug("Multiplayer: the master client removed this member from the room");
    if (listener_) listener_->OnKicked();
  }
  if (listener_) listener_->OnLeftRoom();
}

void MultiplayerClient::Handle(const protocol::PlayerJoined& message) {
  if (!room_ || state_ != ClientState::InRoom) return;
  auto player = std::make_unique<Player>(*this, message.player.actor, message.player.nickname, false);
  player->properties_ = message.player.properties;
  // Taken before the move. The map receives the pointer, not the object, so the reference stays
  // good.
  Player& added = *player;
  room_->players_[message.player.actor] = std::move(player);
  if (listener_) listener_->OnPlayerEnteredRoom(added);
}

// Moves the leaver from players_ to departed_ instead of destroying it, so pointers to it stay
// usable and FindPlayer still finds it. If actor 1 is master and the message names actor 1 as
// leaving and 2 as master, the listener gets OnPlayerLeftRoom for 1 and then
// OnMasterClientSwitched for 2.
void MultiplayerClient::Handle(const protocol::PlayerLeft& message) {
  if (!room_ || state_ != ClientState::InRoom) return;
  auto it = room_->players_.find(message.actor);
  if (it == room_->players_.end()) return;
  std::unique_ptr<Player> leaver = std::move(it->second);
  room_->players_.erase(it);
  leaver->left_ = true;
  Player& left = *leaver;
  room_->departed_[message.actor] = std::move(leaver);
  const bool masterChanged = room_->master_ != message.master;
  room_->master_ = message.master;
  if (!listener_) return;
  listener_->OnPlayerLeftRoom(left);
  // room_ is checked again because the callback just above may have ended the room.
  if (masterChanged && room_) {
    if (Player* master = room_->GetPlayer(message.master)) listener_->OnMasterClientSwitched(*master);
  }
}

void MultiplayerClient::Handle(const protocol::MasterChanged& message) {
  // A master already set, for example by PlayerLeft, is not announced a second time.
  if (!room_ || state_ != ClientState::InRoom || room_->master_ == message.master) return;
  room_->master_ = message.master;
  if (Player* master = room_->GetPlayer(message.master); master != nullptr && listener_) {
    listener_->OnMasterClientSwitched(*master);
  }
}

namespace {
// Applies a set of changes, where a null value removes its key. {a: 1, b: 2} changed by {a: null,
// c: 3} becomes {b: 2, c: 3}.
void Merge(Properties& target, const Properties& changes) {
  for (const auto& [key, value] : changes) {
    if (value.IsNull()) {
      target.erase(key);
    } else {
      target.insert_or_assign(key, value);
    }
  }
}
}  // namespace

// Merges first and then tells the listener, which gets only the changes and can read the full set
// from the room or player. Changes for an actor who is not present are dropped.
void MultiplayerClient::Handle(const protocol::PropertiesChanged& message) {
  if (!room_ || state_ != ClientState::InRoom) return;
  if (message.actor == 0) {
    Merge(room_->properties_, message.properties);
    if (listener_) listener_->OnRoomPropertiesUpdate(message.properties);
    return;
  }
  Player* player = room_->GetPlayer(message.actor);
  if (player == nullptr) return;
  Merge(player->properties_, message.properties);
  if (listener_) listener_->OnPlayerPropertiesUpdate(*player, message.properties);
}

// The message carries all three values, so they are overwritten without comparing.
void MultiplayerClient::Handle(const protocol::RoomStateChanged& message) {
  if (!room_ || state_ != ClientState::InRoom) return;
  room_->maxPlayers_ = message.maxPlayers;
  room_->isOpen_ = message.isOpen;
  room_->isVisible_ = message.isVisible;
  if (listener_) listener_->OnRoomStateUpdate();
}

// This and the next handlers, up to StateRelay, store nothing. They pass the message on only while
// in a room, so traffic that arrives during leaving is not delivered.
void MultiplayerClient::Handle(const protocol::RpcCall& message) {
  if (room_ && state_ == ClientState::InRoom && listener_) listener_->OnRpc(message);
}

void MultiplayerClient::Handle(const protocol::EventRaised& message) {
  if (room_ && state_ == ClientState::InRoom && listener_) listener_->OnEvent(message);
}

void MultiplayerClient::Handle(const protocol::Instantiated& message) {
  if (room_ && state_ == ClientState::InRoom && listener_) listener_->OnInstantiated(message);
}

void MultiplayerClient::Handle(const protocol::Destroyed& message) {
  if (room_ && state_ == ClientState::InRoom && listener_) listener_->OnDestroyed(message.viewIds);
}

void MultiplayerClient::Handle(const protocol::OwnerChanged& message) {
  if (room_ && state_ == ClientState::InRoom && listener_) listener_->OnOwnerChanged(message);
}

void MultiplayerClient::Handle(const protocol::OwnershipRequested& message) {
  if (room_ && state_ == ClientState::InRoom && listener_) listener_->OnOwnershipRequested(message);
}

void MultiplayerClient::Handle(const protocol::StateRelay& message) {
  if (room_ && state_ == ClientState::InRoom && listener_) listener_->OnState(message);
}

void MultiplayerClient::Handle(const protocol::SceneChanged& message) {
  if (!room_ || state_ != ClientState::InRoom) return;
  // Stored before the callback. The sender of a scene change has already set this in
  // SendLoadScene.
  room_->scene_ = message.scene;
  if (listener_) listener_->OnSceneChanged(message.scene);
}

// ---------------------------------------------------------------------------------------
// Player and Room

const protocol::Value* Player::Property(std::string_view key) const {
  // The result points into the property map, so it should not be kept across later changes. A
  // removed key gives null, since Merge erases it.
  auto it = properties_.find(key);
  return it != properties_.end() ? &it->second : nullptr;
}

bool Player::IsMasterClient() const {
  const Room* room = client_->CurrentRoom();
  // left_ makes this false for a player who has gone, even if the room still names that number as
  // master.
  return !left_ && room != nullptr && room->MasterClientId() == actor_;
}

bool Player::SetCustomProperties(const Properties& changes) const {
  return client_->SetPlayerProperties(actor_, changes);
}

// Builds the room from the server's snapshot, including the members already present.
Room::Room(MultiplayerClient& client, const protocol::JoinedRoom& joined)
    : client_(&client),
      name_(joined.name),
      lobby_(joined.lobby),
      maxPlayers_(joined.maxPlayers),
      isOpen_(joined.isOpen),
      isVisible_(joined.isVisible),
      hasPassword_(joined.hasPassword),
      cleanupCacheOnLeave_(joined.cleanupCacheOnLeave),
      properties_(joined.properties),
      lobbyProperties_(joined.lobbyProperties),
      master_(joined.master),
      scene_(joined.scene) {
  for (const protocol::PlayerInfo& info : joined.players) {
    // joined.actor is this client's own number, and the match marks the local player that
    // LocalPlayer looks for.
    auto player = std::make_unique<Player>(client, info.actor, info.nickname, info.actor == joined.actor);
    player->properties_ = info.properties;
    players_[info.actor] = std::move(player);
  }
}

const protocol::Value* Room::Property(std::string_view key) const {
  auto it = properties_.find(key);
  return it != properties_.end() ? &it->second : nullptr;
}

// Finds present members only; those who left are reached through FindPlayer.
Player* Room::GetPlayer(std::int32_t actor) const {
  auto it = players_.find(actor);
  return it != players_.end() ? it->second.get() : nullptr;
}

// Prefers a present member and then looks among those who left, whose objects live as long as the
// room. This lets a late message still be matched to its sender.
Player* Room::FindPlayer(std::int32_t actor) const {
  if (Player* present = GetPlayer(actor)) return present;
  auto it = departed_.find(actor);
  return it != departed_.end() ? it->second.get() : nullptr;
}

// The list is a copy, so it stays intact when members come or go, but the players in it belong to
// the room.
std::vector<Player*> Room::Players() const {
  std::vector<Player*> players;
  players.reserve(players_.size());
  for (const auto& [actor, player] : players_) players.push_back(player.get());
  return players;
}

// This and the setters below only send a request and return whether it was accepted. The room's
// own values change when the server's update arrives.
bool Room::SetCustomProperties(const Properties& changes) { return client_->SetRoomProperties(changes); }
bool Room::SetMaxPlayers(std::uint8_t maxPlayers) {
  return client_->SetRoomState(maxPlayers, std::nullopt, std::nullopt);
}
bool Room::SetIsOpen(bool open) { return client_->SetRoomState(std::nullopt, open, std::nullopt); }
bool Room::SetIsVisible(bool visible) { return client_->SetRoomState(std::nullopt, std::nullopt, visible); }

}  // namespace platform::multiplayer
