#pragma once

#include <cstdint>
#include <string_view>

namespace protocol {

// Why an operation failed. Every refusal the server sends carries one of these.
enum class ErrorCode : std::uint16_t {
  Ok = 0,
  InvalidOperation = 1,      // not possible in the client's current state (e.g. joining while in a room)
  InvalidArgument = 2,       // a name or value the server does not accept
  OperationDenied = 3,       // the sender may not do this (not the master, not the owner)
  GameDoesNotExist = 10,     // no room of that name
  GameFull = 11,             // the room has reached its capacity
  GameClosed = 12,           // the room is closed to joins
  GameIdAlreadyExists = 13,  // a room of that name exists
  GameVersionMismatch = 14,  // the room exists, but for another game version
  WrongPassword = 15,        // the room has a password and the one sent differs
  Banned = 16,               // the nickname is on the room's ban list
  NoMatchFound = 17,         // a random join found no room that fits
  InvalidFilter = 18,        // the lobby filter does not parse
  ServerFull = 19,           // the server's room or object limit is reached
  ProtocolVersionMismatch = 20,
  TicketMalformed = 21,     // Hello's room ticket is not a ticket
  TicketBadSignature = 22,  // the ticket was not signed with the server's key
  TicketExpired = 23,       // the ticket's time ran out before Hello
};
inline constexpr std::uint16_t MAX_ERROR_CODE = 23;

std::string_view ErrorCodeName(ErrorCode code);

// Which request an error answers.
enum class Operation : std::uint8_t {
  Connect = 0,
  JoinLobby = 1,
  LeaveLobby = 2,
  CreateRoom = 3,
  JoinRoom = 4,
  JoinRandomRoom = 5,
  LeaveRoom = 6,
  SetProperties = 7,
  SetRoomState = 8,
  SetMaster = 9,
  Rpc = 10,
  RaiseEvent = 11,
  Instantiate = 12,
  Destroy = 13,
  TransferOwnership = 14,
  RequestOwnership = 15,
  LoadScene = 16,
  KickMember = 17,
};
inline constexpr std::uint8_t MAX_OPERATION = 17;

std::string_view OperationName(Operation operation);

// Why a connection ended. The server sends its reason with the disconnect; the client's
// transport adds the ones only it can know (connect failed, connection lost, own request).
enum class DisconnectReason : std::uint32_t {
  None = 0,
  ClientRequest = 1,  // the client disconnected
  ServerShutdown = 2,
  ProtocolError = 3,        // a malformed message
  Oversized = 4,            // a packet or message over its size limit
  Flooding = 5,             // more messages or bytes per second than allowed
  IdleTimeout = 6,          // the server heard nothing from the client for too long
  ProtocolMismatch = 7,     // Hello carried another protocol version
  ServerFull = 8,           // no more clients accepted
  HandshakeTimeout = 9,     // no Hello in time after connecting
  TooManyConnections = 10,  // the client's address already holds as many connections as one address may
  SignedInElsewhere = 11,   // a newer connection of the same account replaced this one
  TicketRefused = 12,       // Hello's room ticket is malformed, forged or expired
  // From here on the client's own reasons; the server sends 1 .. MAX_SERVER_DISCONNECT_REASON.
  ConnectFailed = 100,      // client side: the server could not be reached
  ConnectionLost = 101,     // client side: the server stopped answering
  BackgroundTimeout = 102,  // client side: the keep-alive window in the background ran out
};

inline constexpr std::uint32_t MAX_SERVER_DISCONNECT_REASON =
    static_cast<std::uint32_t>(DisconnectReason::TicketRefused);

std::string_view DisconnectReasonName(DisconnectReason reason);

// Why a member left its room (LeftRoom).
enum class LeaveReason : std::uint8_t {
  Request = 0,  // the member asked to leave
  Kicked = 1,   // the master client removed it; its nickname is on the room's ban list
};
inline constexpr std::uint8_t MAX_LEAVE_REASON = 1;

// Where a remote call goes.
enum class RpcTarget : std::uint8_t {
  All = 0,           // every member; the sender runs it at once and the server relays to the others
  Others = 1,        // every member but the sender
  MasterClient = 2,  // the current master client
  Player = 3,        // one member, by actor number
  AllViaServer = 4,  // every member, the sender included, in the order the server relays them
};
inline constexpr std::uint8_t MAX_RPC_TARGET = 4;

// Who receives a raised event.
enum class EventReceivers : std::uint8_t {
  Others = 0,  // every member but the sender (the default)
  All = 1,     // every member, the sender included (relayed back by the server)
  MasterClient = 2,
  Actors = 3,  // the listed actor numbers
};
inline constexpr std::uint8_t MAX_EVENT_RECEIVERS = 3;

// Who may take a networked object over.
enum class OwnershipMode : std::uint8_t {
  Fixed = 0,     // only its owner or the master client hands it on
  Takeover = 1,  // any member may also take it for itself
  Request = 2,   // like Fixed; members ask the controller with a request
};
inline constexpr std::uint8_t MAX_OWNERSHIP_MODE = 2;

enum class LobbyType : std::uint8_t {
  Default = 0,    // pushes room lists to its members
  SqlFilter = 1,  // rooms are found by random join with a filter expression
};
inline constexpr std::uint8_t MAX_LOBBY_TYPE = 1;

enum class MatchmakingMode : std::uint8_t {
  FillRoom = 0,  // the oldest room that fits
  Random = 1,    // any room that fits, chosen at random
};
inline constexpr std::uint8_t MAX_MATCHMAKING_MODE = 1;

}  // namespace protocol
