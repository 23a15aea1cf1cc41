#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "protocol/Messages.h"
#include "services/room/MatchRecord.h"
#include "services/room/RateLimiter.h"
#include "services/room/ServerTransport.h"

// The server core's records: connections, game-version universes, lobbies, rooms, members
// and networked objects. Only RoomServer touches them, on its one thread.
namespace roomserver {

struct Universe;
struct Lobby;
struct Room;

struct Peer {
  enum class State { AwaitingHello, Ready };

  PeerId id = 0;
  std::string address;  // where it connects from (counted per address)
  State state = State::AwaitingHello;
  std::int64_t connectedAtMs = 0;
  std::int64_t lastHeardMs = 0;
  std::string accountId;  // from the room ticket, as is the nickname
  std::string nickname;
  std::string gameVersion;
  Universe* universe = nullptr;  // set once Hello is accepted
  Lobby* lobby = nullptr;        // the lobby joined, if any
  Room* room = nullptr;          // the room joined, if any
  std::int32_t actor = 0;        // in `room`
  RateLimiter messages;
  RateLimiter bytes;
  std::vector<std::uint8_t> outgoing[protocol::CHANNEL_COUNT];  // batched framed messages
  std::int64_t unreliableSinceMs = 0;                           // when the oldest waiting state message was queued
  bool queuedForFlush = false;

  std::string Describe() const;  // "client #7 'kim'" for log lines
};

struct Member {
  Peer* peer = nullptr;
  std::int32_t actor = 0;
  protocol::ValueMap properties;
};

// A networked object, kept in the form a late joiner receives it; `owner` is kept current.
struct NetObject {
  protocol::Instantiated wire;
};

struct Room {
  std::string name;
  Universe* universe = nullptr;
  Lobby* lobby = nullptr;
  std::uint64_t sequence = 0;   // creation order, for fill-room matchmaking
  std::uint8_t maxPlayers = 0;  // 0: the server's room capacity
  bool isOpen = true;
  bool isVisible = true;
  bool cleanupCacheOnLeave = true;
  protocol::ValueMap properties;  // without the password
  std::vector<std::string> lobbyProperties;
  std::string password;         // empty: none
  std::vector<Member> members;  // ascending actor number
  std::int32_t nextActor = 1;
  std::int32_t master = 0;
  using Objects = std::map<std::uint64_t, NetObject>;
  Objects objects;  // by creation order
  // By view id, sorted: rooms hold few objects and every state entry looks one up, so a flat
  // array beats a hash table here.
  std::vector<std::pair<std::int32_t, Objects::iterator>> objectIndex;
  std::uint64_t nextObjectOrder = 1;
  std::string scene;
  std::optional<MatchRecord> match;  // from the load of a match scene to the match's end

  Member* FindMember(std::int32_t actor);
  NetObject* FindObject(std::int32_t viewId);
  void IndexObject(std::int32_t viewId, Objects::iterator object);
  // Forgets the object; false when there is none with that id.
  bool RemoveObject(std::int32_t viewId);
  bool IsFull(std::uint8_t serverCapacity) const;
  bool IsBanned(const std::string& nickname) const;
  bool IsListed(const std::string& key) const;
  // The properties the lobby shows and filters see: the listed keys only.
  protocol::ValueMap ListedProperties() const;
  protocol::RoomInfo Info() const;
  // The actor controlling an object: its owner, or the master client for the room's own.
  std::int32_t Controller(const NetObject& object) const;
};

struct Lobby {
  protocol::LobbyRef ref;
  Universe* universe = nullptr;
  std::unordered_set<Peer*> members;
  std::vector<Room*> rooms;                  // creation order
  std::map<std::string, bool> changedRooms;  // name -> still exists, since the last push
};

// Everything of one game version: clients of different versions never meet.
struct Universe {
  std::string gameVersion;
  std::unordered_map<std::string, std::unique_ptr<Room>> rooms;
  std::map<std::pair<std::string, protocol::LobbyType>, std::unique_ptr<Lobby>> lobbies;
  std::unordered_set<Peer*> peers;
  int playersInRooms = 0;
  protocol::AppStats pushedStats{-1, -1, -1};
};

}  // namespace roomserver
