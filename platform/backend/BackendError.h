#pragma once

#include <string>
#include <string_view>

namespace platform::backend {

// The kinds of failure the game tells apart. The server names them on the wire
// ("item_not_found", ...); ConnectionError means no complete answer came in time (no server,
// or the call's deadline passed); MalformedAnswer means an answer came that does not have
// the shape of the call's answer (not JSON, a field missing or of the wrong type).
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
  NotFound,
  TooLarge,
  ServerBusy,
  ConnectionError,
  MalformedAnswer,
  Unknown,
};

struct BackendError {
  ErrorKind kind = ErrorKind::Unknown;
  std::string message;  // the server's text, or what went wrong; for logs and the messages that show it
};

// Unknown names give Unknown.
ErrorKind ErrorKindFromWire(std::string_view name);

}  // namespace platform::backend
