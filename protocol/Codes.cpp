/*
 * Turns error, operation and disconnect codes into the names of their enumerators. The three
 * functions share no state: each is one switch returning a view of a string literal, so a result
 * needs no freeing and stays valid for the life of the program. The switches have no default
 * label, which lets a compiler that warns about unhandled enumerators point here when a code is
 * added to an enum.
 */
#include "protocol/Codes.h"

namespace protocol {

// The numbers have a gap between 3 and 10, so a value can be below MAX_ERROR_CODE and still have
// no name: 7 gives "Unknown".
std::string_view ErrorCodeName(ErrorCode code) {
  switch (code) {
    case ErrorCode::Ok:
      return "Ok";
    case ErrorCode::InvalidOperation:
      return "InvalidOperation";
    case ErrorCode::InvalidArgument:
      return "InvalidArgument";
    case ErrorCode::OperationDenied:
      return "OperationDenied";
    case ErrorCode::GameDoesNotExist:
      return "GameDoesNotExist";
    case ErrorCode::GameFull:
      return "GameFull";
    case ErrorCode::GameClosed:
      return "GameClosed";
    case ErrorCode::GameIdAlreadyExists:
      return "GameIdAlreadyExists";
    case ErrorCode::GameVersionMismatch:
      return "GameVersionMismatch";
    case ErrorCode::WrongPassword:
      return "WrongPassword";
    case ErrorCode::Banned:
      return "Banned";
    case ErrorCode::NoMatchFound:
      return "NoMatchFound";
    case ErrorCode::InvalidFilter:
      return "InvalidFilter";
    case ErrorCode::ServerFull:
      return "ServerFull";
    case ErrorCode::ProtocolVersionMismatch:
      return "ProtocolVersionMismatch";
    case ErrorCode::TicketMalformed:
      return "TicketMalformed";
    case ErrorCode::TicketBadSignature:
      return "TicketBadSignature";
    case ErrorCode::TicketExpired:
      return "TicketExpired";
  }
  // An enum with a fixed underlying type can hold a number that matches no enumerator, for
  // instance after a cast from a received integer. Such a value passes through the switch, and
  // this return keeps the function from running off its end.
  return "Unknown";
}

// Operations are numbered 0 to 17 without a gap, so "Unknown" begins at 18, just past
// MAX_OPERATION.
std::string_view OperationName(Operation operation) {
  switch (operation) {
    case Operation::Connect:
      return "Connect";
    case Operation::JoinLobby:
      return "JoinLobby";
    case Operation::LeaveLobby:
      return "LeaveLobby";
    case Operation::CreateRoom:
      return "CreateRoom";
    case Operation::JoinRoom:
      return "JoinRoom";
    case Operation::JoinRandomRoom:
      return "JoinRandomRoom";
    case Operation::LeaveRoom:
      return "LeaveRoom";
    case Operation::SetProperties:
      return "SetProperties";
    case Operation::SetRoomState:
      return "SetRoomState";
    case Operation::SetMaster:
      return "SetMaster";
    case Operation::Rpc:
      return "Rpc";
    case Operation::RaiseEvent:
      return "RaiseEvent";
    case Operation::Instantiate:
      return "Instantiate";
    case Operation::Destroy:
      return "Destroy";
    case Operation::TransferOwnership:
      return "TransferOwnership";
    case Operation::RequestOwnership:
      return "RequestOwnership";
    case Operation::LoadScene:
      return "LoadScene";
    case Operation::KickMember:
      return "KickMember";
  }
  return "Unknown";
}

// Covers the server's reasons and the client's own in one switch. The numbers between the two
// groups, 13 to 99, give "Unknown", as does anything above 102.
std::string_view DisconnectReasonName(DisconnectReason reason) {
  switch (reason) {
    case DisconnectReason::None:
      return "None";
    case DisconnectReason::ClientRequest:
      return "ClientRequest";
    case DisconnectReason::ServerShutdown:
      return "ServerShutdown";
    case DisconnectReason::ProtocolError:
      return "ProtocolError";
    case DisconnectReason::Oversized:
      return "Oversized";
    case DisconnectReason::Flooding:
      return "Flooding";
    case DisconnectReason::IdleTimeout:
      return "IdleTimeout";
    case DisconnectReason::ProtocolMismatch:
      return "ProtocolMismatch";
    // ErrorCodeName returns the same text for its own ServerFull, which is 19 there and 8 here, so
    // the name alone does not tell a refused operation from a closed connection.
    case DisconnectReason::ServerFull:
      return "ServerFull";
    case DisconnectReason::HandshakeTimeout:
      return "HandshakeTimeout";
    case DisconnectReason::TooManyConnections:
      return "TooManyConnections";
    case DisconnectReason::SignedInElsewhere:
      return "SignedInElsewhere";
    case DisconnectReason::TicketRefused:
      return "TicketRefused";
    case DisconnectReason::ConnectFailed:
      return "ConnectFailed";
    case DisconnectReason::ConnectionLost:
      return "ConnectionLost";
    case DisconnectReason::BackgroundTimeout:
      return "BackgroundTimeout";
  }
  return "Unknown";
}

}  // namespace protocol
