/*
 * Defines the wire layout of the room protocol as plain structs, each with one static Fields
 * template that serves both encoding and decoding. A struct with a TYPE is a message of its own;
 * those without one are parts that messages embed by calling their Fields on the same `io`. The
 * order of calls inside Fields is the byte order, so moving, adding or dropping a call changes the
 * protocol for both peers. Fields returns nothing: a broken limit is kept in `io`, and the codec
 * checks it once the whole message has run. Requests mostly have a server counterpart that adds
 * what the server knows, such as the sender.
 */
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "common/room_tickets/RoomTicket.h"
#include "protocol/Codes.h"
#include "protocol/Limits.h"
#include "protocol/Value.h"
#include "protocol/Wire.h"

// Every message of the room protocol, declared once: its type number and its fields in wire
// order. `Fields(io, m)` runs with a WireWriter (encoding) or a WireReader (decoding); the
// limits given here are checked on both sides. docs/protocol.md describes each message.
namespace protocol {

// These numbers are the first byte of a message body, so renumbering one breaks peers built with
// the old value. Client types run from 1 and server types from 64, without overlap. A new message
// also needs its struct, a place in ClientMessage or ServerMessage (without which it decodes as an
// unknown type) and a case in MessageTypeName.
enum class MessageType : std::uint8_t {
  // client -> server
  Hello = 1,
  Ping = 2,
  JoinLobby = 3,
  LeaveLobby = 4,
  CreateRoom = 5,
  JoinRoom = 6,
  JoinRandomRoom = 7,
  LeaveRoom = 8,
  SetProperties = 9,
  SetRoomState = 10,
  SetMaster = 11,
  SendRpc = 12,
  RaiseEvent = 13,
  Instantiate = 14,
  Destroy = 15,
  DestroyPlayerObjects = 16,
  DestroyAll = 17,
  TransferOwnership = 18,
  RequestOwnership = 19,
  SendState = 20,
  LoadScene = 21,
  KickMember = 22,
  // server -> client
  Welcome = 64,
  Pong = 65,
  ErrorReply = 66,
  JoinedLobby = 67,
  LeftLobby = 68,
  RoomList = 69,
  AppStats = 70,
  JoinedRoom = 71,
  LeftRoom = 72,
  PlayerJoined = 73,
  PlayerLeft = 74,
  MasterChanged = 75,
  PropertiesChanged = 76,
  RoomStateChanged = 77,
  RpcCall = 78,
  EventRaised = 79,
  Instantiated = 80,
  Destroyed = 81,
  OwnerChanged = 82,
  OwnershipRequested = 83,
  StateRelay = 84,
  SceneChanged = 85,
};

// ---------------------------------------------------------------------------------------
// Pieces shared by several messages

struct LobbyRef {
  // Needed because the constructor below suppresses the implicit default one, and decoding starts
  // from a default-constructed message whose fields are then filled in.
  LobbyRef() = default;
  LobbyRef(std::string lobbyName, LobbyType lobbyType) : name(std::move(lobbyName)), type(lobbyType) {}

  std::string name;  // empty: the default lobby
  LobbyType type = LobbyType::Default;
  // Compares name and type together, so two lobbies with the same name but different types are
  // different lobbies.
  bool operator==(const LobbyRef&) const = default;

  // `M` is deduced as const when AppendMessage encodes and as non-const when a decoder fills the
  // struct. The object therefore comes in as a parameter of a static function; one member function
  // could not serve both cases.
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.Text(m.name, limits::NAME_BYTES, "lobby name");
    // The enum's highest value goes along as the bound, so a new enumerator at the end needs its
    // MAX constant raised too. The same holds for the other Enum calls below.
    io.Enum(m.type, MAX_LOBBY_TYPE, "lobby type");
  }
};

// The settings a room is created with, embedded in CreateRoom. JoinedRoom repeats these fields one
// by one with others between them, so a new option has to be added there as well if joiners are to
// learn of it.
struct RoomOptionsWire {
  std::uint8_t maxPlayers = 0;  // 0: no limit
  bool isOpen = true;
  bool isVisible = true;
  bool cleanupCacheOnLeave = true;  // a leaving member's objects are destroyed with it
  ValueMap properties;
  // Nothing here checks that a listed key really exists in `properties`; the two travel as
  // independent fields.
  std::vector<std::string> lobbyProperties;  // keys of `properties` the lobby lists

  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.U8(m.maxPlayers, "max players");
    io.Bool(m.isOpen, "open");
    io.Bool(m.isVisible, "visible");
    io.Bool(m.cleanupCacheOnLeave, "cleanup on leave");
    io.Map(m.properties, "room properties");
    // The lambda codes one element. Its `auto&` parameters let it take a const key when writing
    // and a mutable one when reading. The list has a limit on its count and each key one on its
    // bytes.
    io.List(m.lobbyProperties, limits::LOBBY_PROPERTIES, "lobby properties",
            [](auto& f, auto& key) { f.Text(key, limits::KEY_BYTES, "lobby property"); });
  }
};

// One member as the others see it. JoinedRoom sends a list of these and PlayerJoined a single one,
// so both change together when a field is added.
struct PlayerInfo {
  std::int32_t actor = 0;
  std::string nickname;
  ValueMap properties;

  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.I32(m.actor, "actor");
    io.Text(m.nickname, limits::NICKNAME_BYTES, "nickname");
    io.Map(m.properties, "player properties");
  }
};

// A room as the lobby lists it.
struct RoomInfo {
  std::string name;
  bool isOpen = true;
  bool isVisible = true;
  // The remaining fields are sent even when this is set, since Fields has no conditional parts;
  // `name` tells which room is meant.
  bool removed = false;  // gone from the list (closed down, hidden or empty)
  std::uint8_t playerCount = 0;
  std::uint8_t maxPlayers = 0;
  bool hasPassword = false;
  // Filling this with just the listed keys is up to the sender: Fields writes whatever the map
  // holds.
  ValueMap properties;  // the lobby-listed ones only, never the password

  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.Text(m.name, limits::NAME_BYTES, "room name");
    io.Bool(m.isOpen, "open");
    io.Bool(m.isVisible, "visible");
    io.Bool(m.removed, "removed");
    io.U8(m.playerCount, "player count");
    io.U8(m.maxPlayers, "max players");
    io.Bool(m.hasPassword, "has password");
    io.Map(m.properties, "listed properties");
  }
};

// The values of one view within a state update. SendState and StateRelay carry the same entry
// type, so entries need no conversion between the two.
struct StateEntry {
  std::int32_t viewId = 0;
  ValueArray values;

  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.I32(m.viewId, "view id");
    io.Array(m.values, "state values");
  }
};

// Adapts a struct's static Fields to the per-element callback that List takes. T must be named, as
// in EachStruct<RoomInfo>, because it cannot be deduced. Being a variable template, it is passed
// as a value, without call parentheses.
template <class T>
inline auto EachStruct = [](auto& io, auto& item) { T::Fields(io, item); };

// ---------------------------------------------------------------------------------------
// Client -> server

struct Hello {
  static constexpr MessageType TYPE = MessageType::Hello;
  // A sender gets its own version by default, and decoding overwrites it with the peer's. Fields
  // does not compare the two, so a different version still decodes and is left to the receiver to
  // judge.
  std::uint16_t protocolVersion = PROTOCOL_VERSION;
  std::string gameVersion;
  std::string ticket;  // the backend's signed room ticket: the member's account and nickname
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.U16(m.protocolVersion, "protocol version");
    io.Text(m.gameVersion, limits::VERSION_BYTES, "game version");
    // This limit comes from the ticket's own header and not from `limits`, so tickets and protocol
    // agree on the longest one. Decoding bounds the length but does not look at the signature.
    io.Text(m.ticket, room_tickets::MAX_TICKET_BYTES, "ticket");
  }
};

struct Ping {
  static constexpr MessageType TYPE = MessageType::Ping;
  // Only the client can interpret this value, as it is read from the client's own clock; Pong
  // carries it back.
  std::uint64_t clientTime = 0;  // milliseconds on the client's clock
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.U64(m.clientTime, "client time");
  }
};

struct JoinLobby {
  static constexpr MessageType TYPE = MessageType::JoinLobby;
  LobbyRef lobby;
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    LobbyRef::Fields(io, m.lobby);
  }
};

// Has no fields, so its body is the type byte alone. AppendMessage frames it as 0x81 0x80 0x00
// 0x04: length 1 in a padded three-byte varint, then type 4. An extra byte after the type is
// refused as left over. The other messages with an empty Fields work the same way.
struct LeaveLobby {
  static constexpr MessageType TYPE = MessageType::LeaveLobby;
  template <class Io, class M>
  static void Fields(Io&, M&) {}
};

struct CreateRoom {
  static constexpr MessageType TYPE = MessageType::CreateRoom;
  std::string name;  // empty: the server names the room
  LobbyRef lobby;
  RoomOptionsWire options;
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.Text(m.name, limits::NAME_BYTES, "room name");
    // Embedded parts are written inline with no length or marker of their own. A field added to
    // LobbyRef therefore shifts what follows it in each message that embeds one.
    LobbyRef::Fields(io, m.lobby);
    RoomOptionsWire::Fields(io, m.options);
  }
};

struct JoinRoom {
  static constexpr MessageType TYPE = MessageType::JoinRoom;
  std::string name;
  // Shares the byte limit of names. The field is present on the wire even when empty.
  std::string password;  // what the player typed; empty for rooms without one
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.Text(m.name, limits::NAME_BYTES, "room name");
    io.Text(m.password, limits::NAME_BYTES, "password");
  }
};

// The criteria all travel in each request, whether used or not. The defaults stand for no
// restriction: any capacity, no required properties and an empty filter.
struct JoinRandomRoom {
  static constexpr MessageType TYPE = MessageType::JoinRandomRoom;
  LobbyRef lobby;
  std::uint8_t expectedMaxPlayers = 0;  // 0: any capacity
  ValueMap expectedProperties;          // lobby-listed properties that must be equal
  std::string filter;                   // filter lobbies: an expression over listed properties
  MatchmakingMode mode = MatchmakingMode::FillRoom;
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    LobbyRef::Fields(io, m.lobby);
    io.U8(m.expectedMaxPlayers, "expected max players");
    io.Map(m.expectedProperties, "expected properties");
    io.Text(m.filter, limits::FILTER_BYTES, "filter");
    io.Enum(m.mode, MAX_MATCHMAKING_MODE, "matchmaking mode");
  }
};

struct LeaveRoom {
  static constexpr MessageType TYPE = MessageType::LeaveRoom;
  template <class Io, class M>
  static void Fields(Io&, M&) {}
};

struct SetProperties {
  static constexpr MessageType TYPE = MessageType::SetProperties;
  // Since 0 means the room here, it cannot serve as a member's actor number.
  std::int32_t actor = 0;  // 0: the room's properties; otherwise that member's
  ValueMap properties;     // a null value removes the key
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.I32(m.actor, "actor");
    io.Map(m.properties, "properties");
  }
};

// Each setting is a pair: a flag saying whether to change it, and the new value. The flag is
// needed because every value is meaningful in itself, 0 players being "no limit". To close a room
// and leave the rest alone, send setOpen = true and isOpen = false with the other flags false. All
// six fields are on the wire regardless.
struct SetRoomState {
  static constexpr MessageType TYPE = MessageType::SetRoomState;
  bool setMaxPlayers = false;
  std::uint8_t maxPlayers = 0;
  bool setOpen = false;
  bool isOpen = true;
  bool setVisible = false;
  bool isVisible = true;
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.Bool(m.setMaxPlayers, "set max players");
    io.U8(m.maxPlayers, "max players");
    io.Bool(m.setOpen, "set open");
    io.Bool(m.isOpen, "open");
    io.Bool(m.setVisible, "set visible");
    io.Bool(m.isVisible, "visible");
  }
};

// Names the member who is to become master client; MasterChanged is the message that carries a new
// master to clients.
struct SetMaster {
  static constexpr MessageType TYPE = MessageType::SetMaster;
  std::int32_t actor = 0;
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.I32(m.actor, "actor");
  }
};

// Carries no sender field: the actor number in RpcCall is stamped by the server, so a client has
// no place here to state one. `target` and `targetActor` have no counterpart in RpcCall, as they
// matter only for choosing the receivers.
struct SendRpc {
  static constexpr MessageType TYPE = MessageType::SendRpc;
  std::int32_t viewId = 0;
  std::string method;
  RpcTarget target = RpcTarget::All;
  std::int32_t targetActor = 0;  // RpcTarget::Player only
  ValueArray args;
  std::uint64_t sentTime = 0;  // the sender's estimate of the server clock, milliseconds
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.I32(m.viewId, "view id");
    io.Text(m.method, limits::KEY_BYTES, "method");
    io.Enum(m.target, MAX_RPC_TARGET, "target");
    // Written for each target kind, not just Player. Making it conditional would change the layout
    // for both peers.
    io.I32(m.targetActor, "target actor");
    io.Array(m.args, "arguments");
    io.U64(m.sentTime, "sent time");
  }
};

struct RaiseEvent {
  static constexpr MessageType TYPE = MessageType::RaiseEvent;
  std::uint8_t code = 0;
  EventReceivers receivers = EventReceivers::Others;
  // With other receivers the list still takes its place on the wire, normally as an empty one.
  std::vector<std::int32_t> targetActors;  // EventReceivers::Actors only
  Value content;
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.U8(m.code, "event code");
    io.Enum(m.receivers, MAX_EVENT_RECEIVERS, "receivers");
    io.List(m.targetActors, limits::TARGET_ACTORS, "target actors", [](auto& f, auto& a) { f.I32(a, "target actor"); });
    io.Val(m.content, "content");
  }
};

// Asks for an object to be created under a view id that the client itself supplies. Instantiated
// repeats these fields and adds the owner, the creator and the server's time, so a field added
// here usually belongs there too.
struct Instantiate {
  static constexpr MessageType TYPE = MessageType::Instantiate;
  std::int32_t viewId = 0;
  std::string prefab;  // template path, e.g. "Traps/Bomb"
  Vec3f position;
  float rotation = 0.0f;  // degrees about z
  std::uint8_t group = 0;
  bool roomObject = false;  // owned by the room (master client only)
  OwnershipMode ownership = OwnershipMode::Fixed;
  ValueArray data;  // instantiation data
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.I32(m.viewId, "view id");
    io.Text(m.prefab, limits::NAME_BYTES, "template");
    io.Vec3(m.position, "position");
    io.F32(m.rotation, "rotation");
    io.U8(m.group, "group");
    io.Bool(m.roomObject, "room object");
    io.Enum(m.ownership, MAX_OWNERSHIP_MODE, "ownership");
    io.Array(m.data, "instantiation data");
  }
};

// Names a single view, whereas the answering Destroyed holds a list. That lets one message type
// also report the results of DestroyPlayerObjects and DestroyAll.
struct Destroy {
  static constexpr MessageType TYPE = MessageType::Destroy;
  std::int32_t viewId = 0;
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.I32(m.viewId, "view id");
  }
};

struct DestroyPlayerObjects {
  static constexpr MessageType TYPE = MessageType::DestroyPlayerObjects;
  std::int32_t actor = 0;
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.I32(m.actor, "actor");
  }
};

struct DestroyAll {
  static constexpr MessageType TYPE = MessageType::DestroyAll;
  template <class Io, class M>
  static void Fields(Io&, M&) {}
};

struct TransferOwnership {
  static constexpr MessageType TYPE = MessageType::TransferOwnership;
  std::int32_t viewId = 0;
  std::int32_t newOwner = 0;  // 0: the room
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.I32(m.viewId, "view id");
    io.I32(m.newOwner, "new owner");
  }
};

// Does not say who is asking; OwnershipRequested has a `requester` field for that.
struct RequestOwnership {
  static constexpr MessageType TYPE = MessageType::RequestOwnership;
  std::int32_t viewId = 0;
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.I32(m.viewId, "view id");
  }
};

// Batches the state of several views under one `sentTime`, so its entries count as taken at the
// same moment. Staying within STATE_ENTRIES is not enough: the encoded message must also fit
// MESSAGE_BYTES, or AppendMessage refuses it whole. A sender with much state has to split it over
// several messages.
struct SendState {
  static constexpr MessageType TYPE = MessageType::SendState;
  std::uint64_t sentTime = 0;  // the sender's estimate of the server clock, milliseconds
  std::vector<StateEntry> entries;
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.U64(m.sentTime, "sent time");
    io.List(m.entries, limits::STATE_ENTRIES, "state entries", EachStruct<StateEntry>);
  }
};

struct LoadScene {
  static constexpr MessageType TYPE = MessageType::LoadScene;
  std::string scene;
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.Text(m.scene, limits::NAME_BYTES, "scene");
  }
};

struct KickMember {
  static constexpr MessageType TYPE = MessageType::KickMember;
  std::int32_t actor = 0;  // the member the master client removes and bans
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.I32(m.actor, "actor");
  }
};

// ---------------------------------------------------------------------------------------
// Server -> client

struct Welcome {
  static constexpr MessageType TYPE = MessageType::Welcome;
  // Overwritten on decoding, as in Hello, so the client ends up with the server's version here and
  // not its own.
  std::uint16_t protocolVersion = PROTOCOL_VERSION;
  std::uint64_t serverTime = 0;  // milliseconds since the server started
  std::string nickname;          // the member's nickname: the display name its ticket names
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.U16(m.protocolVersion, "protocol version");
    io.U64(m.serverTime, "server time");
    io.Text(m.nickname, limits::NICKNAME_BYTES, "nickname");
  }
};

// The echoed time lets a client measure the round trip without remembering its pings. If a Ping
// carried 1000 and the Pong arrives when the client's clock shows 1080, the trip took 80 ms, and
// the server's clock is now at about serverTime + 40, assuming both directions are equally fast.
struct Pong {
  static constexpr MessageType TYPE = MessageType::Pong;
  std::uint64_t clientTime = 0;  // echoed from the Ping
  std::uint64_t serverTime = 0;
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.U64(m.clientTime, "client time");
    io.U64(m.serverTime, "server time");
  }
};

struct ErrorReply {
  static constexpr MessageType TYPE = MessageType::ErrorReply;
  Operation operation = Operation::Connect;
  ErrorCode code = ErrorCode::Ok;
  std::string message;
  std::int32_t subject = 0;  // the view id or actor concerned, when there is one
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.Enum(m.operation, MAX_OPERATION, "operation");
    // The code travels as 16 bits through a local copy. On encoding, `m` is const and cannot be
    // handed to a call that must also be able to write to its argument; on decoding, the copy
    // receives the number before it is checked.
    std::uint16_t raw = static_cast<std::uint16_t>(m.code);
    io.U16(raw, "error code");
    // Runs in both directions. On encoding it makes AppendMessage drop the message; on decoding it
    // makes Decode return nullopt, so the value stored by the next line never reaches a caller.
    if (raw > MAX_ERROR_CODE) io.Fail("error code", "out of range");
    // Compiled only for decoding, since assigning to the const message of the encoding side would
    // not compile.
    if constexpr (!std::is_const_v<M>) m.code = static_cast<ErrorCode>(raw);
    io.Text(m.message, limits::MESSAGE_TEXT_BYTES, "message");
    io.I32(m.subject, "subject");
  }
};

struct JoinedLobby {
  static constexpr MessageType TYPE = MessageType::JoinedLobby;
  LobbyRef lobby;
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    LobbyRef::Fields(io, m.lobby);
  }
};

struct LeftLobby {
  static constexpr MessageType TYPE = MessageType::LeftLobby;
  template <class Io, class M>
  static void Fields(Io&, M&) {}
};

// One message holds at most ROOM_LIST_ENTRIES rooms, so a longer list takes several. When `full`
// is false the entries are changes, and RoomInfo's `removed` tells a room that has gone from one
// that is new or updated.
struct RoomList {
  static constexpr MessageType TYPE = MessageType::RoomList;
  bool full = false;  // true: this (and what follows it) is the whole list, not changes
  std::vector<RoomInfo> rooms;
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.Bool(m.full, "full");
    io.List(m.rooms, limits::ROOM_LIST_ENTRIES, "rooms", EachStruct<RoomInfo>);
  }
};

struct AppStats {
  static constexpr MessageType TYPE = MessageType::AppStats;
  std::int32_t playersOnline = 0;  // connected clients of this game version
  std::int32_t playersInRooms = 0;
  std::int32_t rooms = 0;
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.I32(m.playersOnline, "players online");
    io.I32(m.playersInRooms, "players in rooms");
    io.I32(m.rooms, "rooms");
  }
};

// A snapshot of the room for the member who has just joined, giving it the starting point that
// later PlayerJoined, PlayerLeft, PropertiesChanged and similar messages update. The room options
// are listed field by field, with hasPassword between the cleanup flag and the properties, so
// RoomOptionsWire::Fields cannot stand in for them. All of it must fit into one message.
struct JoinedRoom {
  static constexpr MessageType TYPE = MessageType::JoinedRoom;
  bool created = false;
  std::string name;
  LobbyRef lobby;
  std::int32_t actor = 0;   // the joiner's own actor number
  std::int32_t master = 0;  // the master client's actor number
  std::uint8_t maxPlayers = 0;
  bool isOpen = true;
  bool isVisible = true;
  bool cleanupCacheOnLeave = true;
  bool hasPassword = false;
  ValueMap properties;
  std::vector<std::string> lobbyProperties;
  // The order is the sender's duty: Fields neither sorts the list nor checks it.
  std::vector<PlayerInfo> players;  // every member, the joiner included, ascending actor
  std::string scene;                // the scene the master loaded through the service; empty: none
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.Bool(m.created, "created");
    io.Text(m.name, limits::NAME_BYTES, "room name");
    LobbyRef::Fields(io, m.lobby);
    io.I32(m.actor, "actor");
    io.I32(m.master, "master");
    io.U8(m.maxPlayers, "max players");
    io.Bool(m.isOpen, "open");
    io.Bool(m.isVisible, "visible");
    io.Bool(m.cleanupCacheOnLeave, "cleanup on leave");
    io.Bool(m.hasPassword, "has password");
    io.Map(m.properties, "room properties");
    io.List(m.lobbyProperties, limits::LOBBY_PROPERTIES, "lobby properties",
            [](auto& f, auto& key) { f.Text(key, limits::KEY_BYTES, "lobby property"); });
    io.List(m.players, limits::ROOM_MEMBERS, "players", EachStruct<PlayerInfo>);
    io.Text(m.scene, limits::NAME_BYTES, "scene");
  }
};

struct LeftRoom {
  static constexpr MessageType TYPE = MessageType::LeftRoom;
  LeaveReason reason = LeaveReason::Request;
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.Enum(m.reason, MAX_LEAVE_REASON, "leave reason");
  }
};

struct PlayerJoined {
  static constexpr MessageType TYPE = MessageType::PlayerJoined;
  PlayerInfo player;
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    PlayerInfo::Fields(io, m.player);
  }
};

// Names the master as well as the leaver, so a receiver knows who is in charge even when the
// member who left was the master.
struct PlayerLeft {
  static constexpr MessageType TYPE = MessageType::PlayerLeft;
  std::int32_t actor = 0;
  std::int32_t master = 0;  // the master client after the leave
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.I32(m.actor, "actor");
    io.I32(m.master, "master");
  }
};

struct MasterChanged {
  static constexpr MessageType TYPE = MessageType::MasterChanged;
  std::int32_t master = 0;
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.I32(m.master, "master");
  }
};

// SetProperties as passed on to clients, with `sender` inserted between the actor and the map.
// `actor` is whose properties changed, `sender` who did it; the two can differ. The map holds just
// the changes, so a receiver must merge it and not replace what it has.
struct PropertiesChanged {
  static constexpr MessageType TYPE = MessageType::PropertiesChanged;
  std::int32_t actor = 0;   // 0: room properties
  std::int32_t sender = 0;  // who changed them
  ValueMap properties;      // the changed keys; null: removed
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.I32(m.actor, "actor");
    io.I32(m.sender, "sender");
    io.Map(m.properties, "properties");
  }
};

// Unlike SetRoomState it has no flags: all three values are the current ones, and a receiver can
// overwrite its own copy with them.
struct RoomStateChanged {
  static constexpr MessageType TYPE = MessageType::RoomStateChanged;
  std::uint8_t maxPlayers = 0;
  bool isOpen = true;
  bool isVisible = true;
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.U8(m.maxPlayers, "max players");
    io.Bool(m.isOpen, "open");
    io.Bool(m.isVisible, "visible");
  }
};

// What a receiver gets for a SendRpc: the same view, method, arguments and time, with the caller's
// actor number in front.
struct RpcCall {
  static constexpr MessageType TYPE = MessageType::RpcCall;
  std::int32_t sender = 0;  // stamped by the server
  std::int32_t viewId = 0;
  std::string method;
  ValueArray args;
  std::uint64_t sentTime = 0;  // server clock, milliseconds
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.I32(m.sender, "sender");
    io.I32(m.viewId, "view id");
    io.Text(m.method, limits::KEY_BYTES, "method");
    io.Array(m.args, "arguments");
    io.U64(m.sentTime, "sent time");
  }
};

// The delivered form of RaiseEvent, without the receiver choice, which has done its work by then.
struct EventRaised {
  static constexpr MessageType TYPE = MessageType::EventRaised;
  std::int32_t sender = 0;  // stamped by the server
  std::uint8_t code = 0;
  Value content;
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.I32(m.sender, "sender");
    io.U8(m.code, "event code");
    io.Val(m.content, "content");
  }
};

// Owner and creator are separate because they can differ: a room object has owner 0 while
// `creator` still names the member who made it.
struct Instantiated {
  static constexpr MessageType TYPE = MessageType::Instantiated;
  std::int32_t viewId = 0;
  std::string prefab;
  std::int32_t owner = 0;    // 0: the room
  std::int32_t creator = 0;  // who created it
  Vec3f position;
  float rotation = 0.0f;
  std::uint8_t group = 0;
  bool roomObject = false;
  OwnershipMode ownership = OwnershipMode::Fixed;
  ValueArray data;
  std::uint64_t serverTime = 0;  // when the server received the creation
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.I32(m.viewId, "view id");
    io.Text(m.prefab, limits::NAME_BYTES, "template");
    io.I32(m.owner, "owner");
    io.I32(m.creator, "creator");
    io.Vec3(m.position, "position");
    io.F32(m.rotation, "rotation");
    io.U8(m.group, "group");
    io.Bool(m.roomObject, "room object");
    io.Enum(m.ownership, MAX_OWNERSHIP_MODE, "ownership");
    io.Array(m.data, "instantiation data");
    io.U64(m.serverTime, "server time");
  }
};

struct Destroyed {
  static constexpr MessageType TYPE = MessageType::Destroyed;
  std::vector<std::int32_t> viewIds;
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    // At most DESTROYED_VIEWS ids fit, so removing more objects than that takes several messages.
    io.List(m.viewIds, limits::DESTROYED_VIEWS, "view ids", [](auto& f, auto& id) { f.I32(id, "view id"); });
  }
};

struct OwnerChanged {
  static constexpr MessageType TYPE = MessageType::OwnerChanged;
  std::int32_t viewId = 0;
  std::int32_t owner = 0;  // 0: the room
  // Lets a receiver see both sides of the change from this message alone.
  std::int32_t previousOwner = 0;
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.I32(m.viewId, "view id");
    io.I32(m.owner, "owner");
    io.I32(m.previousOwner, "previous owner");
  }
};

struct OwnershipRequested {
  static constexpr MessageType TYPE = MessageType::OwnershipRequested;
  std::int32_t viewId = 0;
  std::int32_t requester = 0;
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.I32(m.viewId, "view id");
    io.I32(m.requester, "requester");
  }
};

// SendState as it reaches the other members: the sender's number comes first, then the time and
// entries in the same order. The entry limit is the same on both, so a batch that was accepted
// does not exceed the count when relayed.
struct StateRelay {
  static constexpr MessageType TYPE = MessageType::StateRelay;
  std::int32_t sender = 0;
  std::uint64_t sentTime = 0;  // server clock, milliseconds
  std::vector<StateEntry> entries;
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.I32(m.sender, "sender");
    io.U64(m.sentTime, "sent time");
    io.List(m.entries, limits::STATE_ENTRIES, "state entries", EachStruct<StateEntry>);
  }
};

// Tells members of a scene change while they are in the room; those who join later find the scene
// in JoinedRoom.
struct SceneChanged {
  static constexpr MessageType TYPE = MessageType::SceneChanged;
  std::string scene;
  template <class Io, class M>
  static void Fields(Io& io, M& m) {
    io.Text(m.scene, limits::NAME_BYTES, "scene");
  }
};

}  // namespace protocol
