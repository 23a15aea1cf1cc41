// Creating, joining and leaving rooms.

#include <algorithm>
#include <cstdio>

#include "common/room_keys/RoomKeys.h"
#include "services/room/LobbyFilter.h"
#include "services/room/RoomServer.h"

namespace roomserver {

using protocol::Channel;
using protocol::ErrorCode;
using protocol::Operation;

namespace {
bool HasControlCharacters(std::string_view text) {
  // The cast matters where char is signed: the bytes of a non-ASCII UTF-8 name would be negative
  // there and pass for control characters.
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// Checks the reserved keys of a property set: both hold strings (or null, which removes them),
// and none is one the server alone writes.
bool ReservedKeysValid(const protocol::ValueMap& properties, std::string& why) {
  for (std::string_view key : common::room_keys::SERVER_WRITTEN) {
    // Presence alone is enough to refuse, so a client cannot even remove such a key by sending
    // null.
    if (properties.contains(key)) {
      why = "the server writes the room property '" + std::string(key) + "'";
      return false;
    }
  }
  for (std::string_view key : common::room_keys::RESERVED) {
    auto it = properties.find(key);
    if (it != properties.end() && !it->second.IsNull() && it->second.GetString() == nullptr) {
      why = "the room property '" + std::string(key) + "' must be a string";
      return false;
    }
  }
  return true;
}
}  // namespace

// Draws again until the name is free in this universe; another universe may hold the same one. The
// number is padded to 16 hex digits, so 255 gives "00000000000000ff", and with its terminator it
// takes 17 of the 24 bytes.
std::string RoomServer::NewRoomName(Universe& universe) {
  for (;;) {
    char name[24];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(random_()));
    if (!universe.rooms.contains(name)) return name;
  }
}

// Every refusal comes before the room is entered in the universe or a lobby, so a refused request
// leaves no room behind; the unfinished one is freed with its unique_ptr.
void RoomServer::Handle(Peer& peer, const protocol::CreateRoom& message, Clock) {
  constexpr Operation op = Operation::CreateRoom;
  if (peer.room != nullptr) return Refuse(peer, op, ErrorCode::InvalidOperation, "already in a room");
  Universe& universe = *peer.universe;
  if (HasControlCharacters(message.name)) {
    return Refuse(peer, op, ErrorCode::InvalidArgument, "a room name must be printable");
  }
  // An empty name asks for a generated one, so there is nothing to compare.
  if (!message.name.empty() && universe.rooms.contains(message.name)) {
    return Refuse(peer, op, ErrorCode::GameIdAlreadyExists, "a room named '" + message.name + "' exists");
  }
  if (roomCount_ >= config_.maxRooms) return Refuse(peer, op, ErrorCode::ServerFull, "the server has no room left");
  const protocol::RoomOptionsWire& options = message.options;
  if (options.maxPlayers > config_.maxRoomCapacity) {
    return Refuse(peer, op, ErrorCode::InvalidArgument,
                  "capacity " + std::to_string(options.maxPlayers) + " is above the limit of " +
                      std::to_string(config_.maxRoomCapacity));
  }
  std::string why;
  if (!ReservedKeysValid(options.properties, why)) return Refuse(peer, op, ErrorCode::InvalidArgument, why);

  auto room = std::make_unique<Room>();
  room->name = message.name.empty() ? NewRoomName(universe) : message.name;
  room->universe = &universe;
  room->sequence = nextRoomSequence_++;
  room->maxPlayers = options.maxPlayers;
  room->isOpen = options.isOpen;
  room->isVisible = options.isVisible;
  room->cleanupCacheOnLeave = options.cleanupCacheOnLeave;
  for (const auto& [key, value] : options.properties) {
    if (value.IsNull()) continue;
    // The password is kept out of the properties because those are sent to everyone who joins;
    // AddMember reports only whether there is one. The dereference needs PASSWORD to be among the
    // keys ReservedKeysValid checks for strings.
    if (key == common::room_keys::PASSWORD) {
      room->password = *value.GetString();
    } else {
      room->properties.emplace(key, value);
    }
  }
  if (message.lobby.name == common::room_keys::RANK_LOBBY) {
    // The ranked search leaves out the searcher's own rooms by this id, so it is the ticket's.
    room->properties.insert_or_assign(std::string(common::room_keys::CREATOR_ID), protocol::Value(peer.accountId));
  }
  // Measured on what will be stored: without the password and the dropped nulls, but with the
  // creator id added.
  if (protocol::EncodedSize(room->properties) > protocol::limits::ROOM_PROPERTIES_BYTES) {
    return Refuse(peer, op, ErrorCode::InvalidArgument, "the room properties are too large");
  }
  for (const std::string& key : options.lobbyProperties) {
    if (!room->IsListed(key)) room->lobbyProperties.push_back(key);
  }
  Lobby& lobby = LobbyOf(universe, message.lobby);
  room->lobby = &lobby;
  // Taken before the pointer is moved into the map. The room itself does not move, so this
  // reference and the lobby's raw pointer stay valid until CloseRoom erases the room.
  Room& created = *room;
  universe.rooms.emplace(created.name, std::move(room));
  lobby.rooms.push_back(&created);
  ++roomCount_;
  ServerLog::Info(peer.Describe() + " created room '" + created.name + "'");
  // The room has no master yet, so AddMember makes its creator the master.
  AddMember(peer, created, true);
}

// The order of the tests decides which error the player sees: a banned player is told of the ban
// even when the room is also closed or full. Nothing is changed here, so the random search can try
// it on many rooms.
protocol::ErrorCode RoomServer::CheckJoin(Peer& peer, Room& room, const std::string* password, std::string& why) const {
  if (room.IsBanned(peer.nickname)) {
    why = "'" + peer.nickname + "' is banned from room '" + room.name + "'";
    return ErrorCode::Banned;
  }
  if (!room.isOpen) {
    why = "room '" + room.name + "' is closed";
    return ErrorCode::GameClosed;
  }
  if (room.IsFull(config_.maxRoomCapacity)) {
    why = "room '" + room.name + "' is full";
    return ErrorCode::GameFull;
  }
  // A null password fails for any room that has one, which keeps such rooms out of the random
  // search.
  if (!room.password.empty() && (password == nullptr || *password != room.password)) {
    why = "wrong password for room '" + room.name + "'";
    return ErrorCode::WrongPassword;
  }
  // Actor numbers are not reused after a departure, so a long-lived room can run out of them while
  // it has space.
  if (room.nextActor > protocol::MAX_ACTOR) {
    why = "room '" + room.name + "' has no actor numbers left";
    return ErrorCode::InvalidOperation;
  }
  return ErrorCode::Ok;
}

void RoomServer::Handle(Peer& peer, const protocol::JoinRoom& message, Clock) {
  constexpr Operation op = Operation::JoinRoom;
  if (peer.room != nullptr) return Refuse(peer, op, ErrorCode::InvalidOperation, "already in a room");
  auto it = peer.universe->rooms.find(message.name);
  if (it == peer.universe->rooms.end()) {
    // The other universes are searched only to give a more helpful error; a room found there
    // cannot be joined.
    for (const auto& [version, universe] : universes_) {
      if (universe.get() != peer.universe && universe->rooms.contains(message.name)) {
        return Refuse(peer, op, ErrorCode::GameVersionMismatch,
                      "room '" + message.name + "' belongs to another game version");
      }
    }
    return Refuse(peer, op, ErrorCode::GameDoesNotExist, "no room named '" + message.name + "'");
  }
  std::string why;
  const ErrorCode code = CheckJoin(peer, *it->second, &message.password, why);
  if (code != ErrorCode::Ok) return Refuse(peer, op, code, why);
  AddMember(peer, *it->second, false);
}

void RoomServer::Handle(Peer& peer, const protocol::JoinRandomRoom& message, Clock) {
  constexpr Operation op = Operation::JoinRandomRoom;
  if (peer.room != nullptr) return Refuse(peer, op, ErrorCode::InvalidOperation, "already in a room");
  std::optional<LobbyFilter> filter;
  if (!message.filter.empty()) {
    std::string error;
    filter = LobbyFilter::Parse(message.filter, error);
    if (!filter) return Refuse(peer, op, ErrorCode::InvalidFilter, "filter does not parse: " + error);
  }
  Universe& universe = *peer.universe;
  // Only looks the lobby up. An unknown one leaves the candidates empty and ends in NoMatchFound.
  auto lobby = universe.lobbies.find({message.lobby.name, message.lobby.type});
  std::vector<Room*> candidates;
  if (lobby != universe.lobbies.end()) {
    for (Room* room : lobby->second->rooms) {
      std::string why;
      if (!room->isVisible || CheckJoin(peer, *room, nullptr, why) != ErrorCode::Ok) continue;
      // An expected size of 0 accepts rooms of every size.
      if (message.expectedMaxPlayers != 0 && room->maxPlayers != message.expectedMaxPlayers) continue;
      const protocol::ValueMap listed = room->ListedProperties();
      // Compared with the listed properties only, so asking for a key the room does not list rules
      // the room out. With no expected properties every room passes.
      const bool expected = std::all_of(message.expectedProperties.begin(), message.expectedProperties.end(),
                                        [&listed](const auto& entry) {
                                          auto found = listed.find(entry.first);
                                          return found != listed.end() && found->second == entry.second;
                                        });
      if (!expected || (filter && !filter->Matches(listed))) continue;
      candidates.push_back(room);
    }
  }
  if (candidates.empty()) return Refuse(peer, op, ErrorCode::NoMatchFound, "no room matches");
  // Without random mode the first match in the lobby's list wins; CreateRoom appends to that list.
  Room* chosen = candidates.front();
  if (message.mode == protocol::MatchmakingMode::Random) {
    // The distribution includes its upper bound, hence the - 1, which cannot wrap because an empty
    // list was refused above.
    chosen = candidates[std::uniform_int_distribution<std::size_t>(0, candidates.size() - 1)(random_)];
  }
  AddMember(peer, *chosen, false);
}

void RoomServer::Handle(Peer& peer, const protocol::LeaveRoom&, Clock) {
  if (peer.room == nullptr) return Refuse(peer, Operation::LeaveRoom, ErrorCode::InvalidOperation, "not in a room");
  // The room may be freed in this call if the peer was its last member, so nothing after it may
  // use the room.
  RemoveMember(peer);
  SendTo(peer, protocol::LeftRoom{});
}

void RoomServer::Handle(Peer& peer, const protocol::KickMember& message, Clock) {
  constexpr Operation op = Operation::KickMember;
  if (peer.room == nullptr) return Refuse(peer, op, ErrorCode::InvalidOperation, "not in a room");
  Room& room = *peer.room;
  if (peer.actor != room.master) {
    return Refuse(peer, op, ErrorCode::OperationDenied, "only the master client kicks members", message.actor);
  }
  if (message.actor == peer.actor) {
    return Refuse(peer, op, ErrorCode::InvalidArgument, "the master client cannot kick itself", message.actor);
  }
  Member* member = room.FindMember(message.actor);
  if (member == nullptr) {
    return Refuse(peer, op, ErrorCode::InvalidArgument, "no member with actor " + std::to_string(message.actor),
                  message.actor);
  }
  Peer& kicked = *member->peer;
  if (!room.IsBanned(kicked.nickname)) {
    const std::string key(common::room_keys::BANNED);
    auto listed = room.properties.find(key);
    const std::string* before = listed != room.properties.end() ? listed->second.GetString() : nullptr;
    // The ban is tried on a copy, so a list that would grow too large leaves the properties as
    // they were, and the member is not kicked.
    protocol::ValueMap updated = room.properties;
    // Each name is followed by a comma: "Ann," with Bob added becomes "Ann,Bob,".
    const protocol::Value banned((before != nullptr ? *before : std::string()) + kicked.nickname + ",");
    updated.insert_or_assign(key, banned);
    if (protocol::EncodedSize(updated) > protocol::limits::ROOM_PROPERTIES_BYTES) {
      return Refuse(peer, op, ErrorCode::InvalidArgument, "the room's ban list is full", message.actor);
    }
    room.properties = std::move(updated);
    if (room.IsListed(key)) MarkChanged(room);
    Broadcast(room, protocol::PropertiesChanged{0, peer.actor, {{key, banned}}});
  }
  ServerLog::Info(peer.Describe() + " kicked " + kicked.Describe() + " from room '" + room.name + "'");
  // The master who kicks is still a member, so this cannot empty the room and close it.
  RemoveMember(kicked);
  SendTo(kicked, protocol::LeftRoom{protocol::LeaveReason::Kicked});
}

// Makes no checks of its own: callers must have run CheckJoin or just created the room, and the
// peer must not be in a room.
void RoomServer::AddMember(Peer& peer, Room& room, bool created) {
  LeaveLobbyOf(peer);
  Member member;
  member.peer = &peer;
  member.actor = room.nextActor++;
  room.members.push_back(member);
  // 0 stands for no master, so the first member to enter takes the role.
  if (room.master == 0) room.master = member.actor;
  peer.room = &room;
  peer.actor = member.actor;
  ++room.universe->playersInRooms;
  ++playersInRooms_;

  protocol::JoinedRoom joined;
  joined.created = created;
  joined.name = room.name;
  joined.lobby = room.lobby->ref;
  joined.actor = member.actor;
  joined.master = room.master;
  joined.maxPlayers = room.maxPlayers;
  joined.isOpen = room.isOpen;
  joined.isVisible = room.isVisible;
  joined.cleanupCacheOnLeave = room.cleanupCacheOnLeave;
  joined.hasPassword = !room.password.empty();
  joined.properties = room.properties;
  joined.lobbyProperties = room.lobbyProperties;
  // The newcomer was added above and so appears in its own list.
  for (const Member& existing : room.members) {
    joined.players.push_back({existing.actor, existing.peer->nickname, existing.properties});
  }
  joined.scene = room.scene;
  // Sent ahead of the objects, so the client knows the room and its members before the objects in
  // it arrive.
  SendTo(peer, joined);
  // A late joiner receives every live object, in creation order.
  for (const auto& [order, object] : room.objects) SendTo(peer, object.wire);

  Broadcast(room, protocol::PlayerJoined{{member.actor, peer.nickname, {}}}, member.actor);
  MarkChanged(room);
  ServerLog::Info(peer.Describe() + " joined room '" + room.name + "' as actor " + std::to_string(member.actor));
}

// The peer must be in a room. Its room and actor are copied first, because the peer's own fields
// are cleared before the rest of the room is told.
void RoomServer::RemoveMember(Peer& peer) {
  Room& room = *peer.room;
  const std::int32_t leaver = peer.actor;
  std::erase_if(room.members, [leaver](const Member& member) { return member.actor == leaver; });
  peer.room = nullptr;
  peer.actor = 0;
  --room.universe->playersInRooms;
  --playersInRooms_;
  ServerLog::Info(peer.Describe() + " left room '" + room.name + "'");
  // Has to come before the room can close, so that the last player's departure is in the match
  // when CloseRoom ends it.
  if (room.match) RecordDeparture(room, leaver, peer.nickname);

  // CloseRoom frees the room, so the function must return here.
  if (room.members.empty()) return CloseRoom(room);
  if (room.cleanupCacheOnLeave) {
    // The ids are collected first because removing objects inside the loop would change the
    // container being walked.
    std::vector<std::int32_t> doomed;
    for (const auto& [order, object] : room.objects) {
      if (!object.wire.roomObject && object.wire.creator == leaver) doomed.push_back(object.wire.viewId);
    }
    RemoveObjects(room, doomed, 0);
  }
  // Deals with what the cleanup spared: the room's own objects, or everything of the leaver's when
  // cleanup is off.
  HandOverObjectsOf(room, leaver);
  // Members are appended as they join, so the front one has been here longest. This must precede
  // the broadcast, which names the new master.
  if (room.master == leaver) room.master = room.members.front().actor;
  Broadcast(room, protocol::PlayerLeft{leaver, room.master});
  MarkChanged(room);
}

// The universe and lobby are read out first because both are needed around the erase that destroys
// the room.
void RoomServer::CloseRoom(Room& room) {
  Universe& universe = *room.universe;
  Lobby* lobby = room.lobby;
  if (lobby != nullptr) {
    std::erase(lobby->rooms, &room);
    // Keyed by name rather than by pointer, so the entry can outlive the room.
    lobby->changedRooms[room.name] = false;
  }
  // The match belongs to the room, so it must be ended while the room still exists.
  if (room.match) EndMatch(room, "the room emptied");
  ServerLog::Info("room '" + room.name + "' closed");
  --roomCount_;
  // The room's objects go with it, so they leave the server's total in one step, while they can
  // still be counted.
  objectCount_ -= static_cast<int>(room.objects.size());
  universe.rooms.erase(room.name);  // frees `room`
  // Comes last, once the room that pointed to this lobby is gone from both the list and the
  // universe.
  if (lobby != nullptr) ReleaseIfUnused(*lobby);
}

}  // namespace roomserver
