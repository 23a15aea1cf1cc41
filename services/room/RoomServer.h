#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/room_keys/RoomKeys.h"
#include "protocol/MessageCodec.h"
#include "services/room/ServerConfig.h"
#include "services/room/ServerLog.h"
#include "services/room/ServerState.h"
#include "services/room/ServerTransport.h"

namespace roomserver {

struct ServerStats {
  int clients = 0;  // connections, handshake done or not
  int rooms = 0;
  int lobbies = 0;
  int objects = 0;  // networked objects alive
  int playersInRooms = 0;
  std::uint64_t messagesIn = 0;
  std::uint64_t messagesOut = 0;
  std::uint64_t bytesIn = 0;
  std::uint64_t bytesOut = 0;
  std::uint64_t packetsOut = 0;  // handed to the transport (one datagram each, or fragments)
  std::uint64_t dropped = 0;     // clients dropped for a malformed, oversized or flooding message or a time-out
};

// The room service's core: a single-threaded state machine fed with a transport's events
// (connect, packet, disconnect) and the clock, answering through a ServerTransport. The ENet
// host and the in-memory network drive the same object, so tests run the real server logic.
//
// Outgoing messages are batched per client and channel; Flush() hands them to the transport
// (the event loop calls it once per turn).
class RoomServer {
 public:
  RoomServer(ServerConfig config, ServerTransport& transport);
  ~RoomServer();
  RoomServer(const RoomServer&) = delete;
  RoomServer& operator=(const RoomServer&) = delete;

  // `address` is where the connection comes from (the host part only): connections are
  // counted per address.
  void OnConnect(PeerId peer, std::string address, std::int64_t nowMs);
  void OnReceive(PeerId peer, protocol::Channel channel, std::span<const std::uint8_t> packet, std::int64_t nowMs);
  // The peer started a packet of `bytes`, over the packet limit, that the transport will not
  // deliver: the peer is dropped as it would be for receiving it.
  void OnOversizedPacket(PeerId peer, std::size_t bytes, std::int64_t nowMs);
  void OnDisconnect(PeerId peer, std::int64_t nowMs);
  // Time-outs, the coalesced lobby pushes and the status line.
  void Tick(std::int64_t nowMs);
  // Hands the batched messages to the transport (state messages once they have waited out the
  // state batch time, or with other traffic).
  void Flush(std::int64_t nowMs);
  // Messages wait for a later Flush (held state messages).
  bool HasHeldMessages() const { return !flushQueue_.empty(); }
  // Closes every connection with ServerShutdown.
  void Shutdown();

  ServerStats Stats() const;
  const ServerConfig& Config() const { return config_; }

 private:
  using Clock = std::int64_t;

  // Connections.
  Peer* FindPeer(PeerId id);
  // Closes the connection with `reason`; the log line gives `detail` (no line when `quiet`).
  void Drop(Peer& peer, protocol::DisconnectReason reason, const std::string& detail, bool quiet = false);
  // Refuses a connection over its address's limit. At most one line per address every 10 s
  // tells of them: one address can open connections as fast as it likes.
  void RefuseOverAddressLimit(Peer& peer);
  void RemovePeer(Peer& peer);
  void Dispatch(Peer& peer, protocol::ClientMessage& message, Clock now);

  // Sending.
  template <class M>
  bool Encode(const M& message, std::vector<std::uint8_t>& framed);
  template <class M>
  void SendTo(Peer& peer, const M& message, protocol::Channel channel = protocol::Channel::Reliable);
  void Queue(Peer& peer, protocol::Channel channel, std::span<const std::uint8_t> framed);
  void SendPending(Peer& peer, protocol::Channel channel);
  // Logs the refusal (one line) and answers it with an ErrorReply.
  void Refuse(Peer& peer, protocol::Operation operation, protocol::ErrorCode code, std::string message,
              std::int32_t subject = 0);
  // The ErrorReply alone, for a refusal the drop that follows logs.
  void Reply(Peer& peer, protocol::Operation operation, protocol::ErrorCode code, std::string message,
             std::int32_t subject = 0);
  // To every member of `room` but `except` (0: nobody).
  template <class M>
  void Broadcast(Room& room, const M& message, std::int32_t except = 0,
                 protocol::Channel channel = protocol::Channel::Reliable);
  void BroadcastFramed(Room& room, std::span<const std::uint8_t> framed, std::int32_t except,
                       protocol::Channel channel);

  // Handshake and lobbies (RoomServer.cpp).
  void Handle(Peer& peer, const protocol::Hello& message, Clock now);
  // The ticket's statement, or nothing when it does not hold (the peer is then refused and dropped).
  std::optional<room_tickets::RoomTicket> CheckTicket(Peer& peer, const std::string& text);
  void Handle(Peer& peer, const protocol::Ping& message, Clock now);
  void Handle(Peer& peer, const protocol::JoinLobby& message, Clock now);
  void Handle(Peer& peer, const protocol::LeaveLobby& message, Clock now);
  Lobby& LobbyOf(Universe& universe, const protocol::LobbyRef& ref);
  void LeaveLobbyOf(Peer& peer);
  // Frees a lobby that has neither members nor rooms.
  void ReleaseIfUnused(Lobby& lobby);
  void MarkChanged(Room& room);
  void SendFullRoomList(Peer& peer, Lobby& lobby);
  void PushLobbyChanges(Lobby& lobby);
  protocol::AppStats StatsOf(const Universe& universe) const;

  // Matchmaking (Matchmaking.cpp).
  void Handle(Peer& peer, const protocol::CreateRoom& message, Clock now);
  void Handle(Peer& peer, const protocol::JoinRoom& message, Clock now);
  void Handle(Peer& peer, const protocol::JoinRandomRoom& message, Clock now);
  void Handle(Peer& peer, const protocol::LeaveRoom& message, Clock now);
  // The master client removes a member and bans its nickname.
  void Handle(Peer& peer, const protocol::KickMember& message, Clock now);
  protocol::ErrorCode CheckJoin(Peer& peer, Room& room, const std::string* password, std::string& why) const;
  void AddMember(Peer& peer, Room& room, bool created);
  void RemoveMember(Peer& peer);
  void CloseRoom(Room& room);
  std::string NewRoomName(Universe& universe);

  // Inside a room (RoomOperations.cpp).
  void Handle(Peer& peer, const protocol::SetProperties& message, Clock now);
  void Handle(Peer& peer, const protocol::SetRoomState& message, Clock now);
  void Handle(Peer& peer, const protocol::SetMaster& message, Clock now);
  void Handle(Peer& peer, protocol::SendRpc& message, Clock now);  // moves the arguments on
  void Handle(Peer& peer, const protocol::RaiseEvent& message, Clock now);
  void Handle(Peer& peer, const protocol::LoadScene& message, Clock now);
  bool RequireRoom(Peer& peer, protocol::Operation operation);

  // Matches (RoomMatches.cpp).
  // The master loads `scene` for the room: the running match ends, and a match scene begins a
  // new one, whose id goes to every member before the scene does.
  void OnSceneLoad(Room& room, const std::string& scene, std::int32_t master);
  void BeginMatch(Room& room, const common::room_keys::MatchScene& scene, std::int32_t master);
  // Sends the record of the room's running match and forgets it; `why` ends the log line.
  void EndMatch(Room& room, const std::string& why);
  // A remote call the running match reads (the start line, a finish, the time-out), before it
  // is relayed. False when it must not be relayed; the refusal is logged and answered.
  bool RecordMatchCall(Peer& peer, const protocol::SendRpc& message);
  // Whether `writer` may write `value` under `key` of `target`'s properties (`held`: the
  // properties as the update has made them so far): the running survival match holds "death"
  // and "end" to its rules, written by the member itself or by the master client for a player
  // whose ninja the room runs. False, with `why`, when refused.
  bool MayWriteMatchProperty(const Room& room, const Peer& writer, const Member& target, const std::string& key,
                             const protocol::Value& value, const protocol::ValueMap& held, std::string& why) const;
  // `target`'s properties changed by `changes`, accepted and applied: the running match
  // records the deaths and eliminations among them, in order, and reports what they settle.
  void RecordMatchWrites(Room& room, std::int32_t target, const protocol::ValueMap& changes);
  // `actor` (`nickname`) has just left `room`.
  void RecordDeparture(Room& room, std::int32_t actor, const std::string& nickname);
  void Report(const Room& room, std::optional<common::backend_api::MatchSettlement> settlement);
  std::uint64_t SenderTime(std::uint64_t claimed, Clock now) const;

  // Networked objects (RoomObjects.cpp).
  void Handle(Peer& peer, const protocol::Instantiate& message, Clock now);
  void Handle(Peer& peer, const protocol::Destroy& message, Clock now);
  void Handle(Peer& peer, const protocol::DestroyPlayerObjects& message, Clock now);
  void Handle(Peer& peer, const protocol::DestroyAll& message, Clock now);
  void Handle(Peer& peer, const protocol::TransferOwnership& message, Clock now);
  void Handle(Peer& peer, const protocol::RequestOwnership& message, Clock now);
  void Handle(Peer& peer, protocol::SendState& message, Clock now);  // moves the entries on
  void RemoveObjects(Room& room, const std::vector<std::int32_t>& viewIds, std::int32_t except);
  void HandOverObjectsOf(Room& room, std::int32_t leaver);

  void LogStats(Clock now);

  ServerConfig config_;
  ServerTransport& transport_;
  std::mt19937_64 random_;
  std::unordered_map<PeerId, std::unique_ptr<Peer>> peers_;
  struct Address {
    int connections = 0;
    Clock refusalLoggedMs = 0;  // when a refusal was last logged
    bool refusalLogged = false;
    int refusedQuietly = 0;  // refusals since then
  };
  std::unordered_map<std::string, Address> addresses_;  // of the connections open
  std::unordered_map<std::string, PeerId> accounts_;    // account id -> its connection
  std::unordered_map<std::string, std::unique_ptr<Universe>> universes_;
  std::vector<Peer*> flushQueue_;  // peers with batched messages
  std::vector<Peer*> flushing_;
  std::vector<std::span<const std::uint8_t>> bodies_;  // the messages of the packet being handled
  Clock nowMs_ = 0;                                    // the time of the event being handled
  std::vector<std::uint8_t> scratch_;                  // one encoded message being broadcast
  std::uint64_t nextRoomSequence_ = 1;
  int readyPeers_ = 0;
  int roomCount_ = 0;
  int objectCount_ = 0;
  int playersInRooms_ = 0;
  Clock nextSweepMs_ = 0;
  Clock nextLobbyPushMs_ = 0;
  Clock nextStatsMs_ = 0;
  ServerStats totals_;
  ServerStats atLastStats_;
};

template <class M>
bool RoomServer::Encode(const M& message, std::vector<std::uint8_t>& framed) {
  framed.clear();
  std::string error;
  if (protocol::AppendMessage(framed, message, &error)) return true;
  ServerLog::Error("could not encode " + std::string(protocol::MessageTypeName(M::TYPE)) + ": " + error);
  return false;
}

template <class M>
void RoomServer::SendTo(Peer& peer, const M& message, protocol::Channel channel) {
  if (Encode(message, scratch_)) Queue(peer, channel, scratch_);
}

template <class M>
void RoomServer::Broadcast(Room& room, const M& message, std::int32_t except, protocol::Channel channel) {
  if (Encode(message, scratch_)) BroadcastFramed(room, scratch_, except, channel);
}

}  // namespace roomserver
