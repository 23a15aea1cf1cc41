#pragma once

#include <string>
#include <string_view>

namespace platform::backend {

// The kinds of failure the game tells apart. The server names them on the wire
// ("item_not_found", ...); ConnectionError means no answer came at all.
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
  ConnectionError,
  Unknown,
};

struct BackendError {
  ErrorKind kind = ErrorKind::Unknown;
  std::string message;  // the server's text, for logs and the messages that show it
};

// Unknown names give Unknown.
ErrorKind ErrorKindFromWire(std::string_view name);

}  // namespace platform::backend
