#pragma once

#include <optional>
#include <string_view>

namespace common::backend_api {

// What went wrong with a backend request. Each kind has a fixed wire name (the "kind" of an
// error answer, {"error": {"kind": K, "message": text}}) and an HTTP status.
enum class ErrorKind {
  ItemNotFound,
  WrongCurrency,
  WrongPrice,
  InsufficientFunds,
  AccountNotFound,
  NotAllowed,
  NameConflict,
  LimitExceeded,
  Duplicate,
  InvalidRequest,
  NotSignedIn,
  NoDisplayName,       // the call needs the account to have chosen a display name
  NotConfigured,       // the server was started without what the call needs (online play: the room-ticket key)
  NotFound,            // no such route
  TooLarge,            // the body exceeds the limit
  Timeout,             // the request did not arrive within its deadline
  TooManyConnections,  // the client's address has its limit of connections open
  Busy,                // the server has its limit of connections open
  Internal,
};

// The kinds of failure the game tells apart. Most are one wire kind each; ServerBusy stands for
// every refusal that says "try again later" (timeout, too_many_connections, busy). Three never
// come from the wire: ConnectionError means no complete answer came in time (no server, or the
// call's deadline passed); MalformedAnswer means an answer came that does not have the shape of
// the call's answer; Unknown is a kind the game does not know (internal, or a newer server's).
enum class ClientErrorKind {
  ItemNotFound,
  WrongCurrency,
  WrongPrice,
  InsufficientFunds,
  AccountNotFound,
  NotAllowed,
  NameConflict,
  LimitExceeded,
  Duplicate,
  InvalidRequest,
  NotSignedIn,
  NoDisplayName,
  NotConfigured,
  NotFound,
  TooLarge,
  ServerBusy,
  ConnectionError,
  MalformedAnswer,
  Unknown,
};

std::string_view WireName(ErrorKind kind);
std::optional<ErrorKind> ErrorKindFromWireName(std::string_view name);
int HttpStatus(ErrorKind kind);
ClientErrorKind ClientKind(ErrorKind kind);
// The game's kind of a wire name; names no kind has give Unknown.
ClientErrorKind ClientKindFromWireName(std::string_view name);

}  // namespace common::backend_api
