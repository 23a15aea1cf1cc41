#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace services::backend {

// What went wrong with a request, as the client sees it. Each kind has a fixed wire name
// (the "kind" of an error answer) and an HTTP status.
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
  NotFound,            // no such route
  TooLarge,            // the body exceeds the limit
  Timeout,             // the request did not arrive within its deadline
  TooManyConnections,  // the client's address has its limit of connections open
  Busy,                // the server has its limit of connections open
  Internal,
};

std::string_view WireName(ErrorKind kind);
std::optional<ErrorKind> ErrorKindFromWireName(std::string_view name);
int HttpStatus(ErrorKind kind);

// Thrown by the service and the store to refuse a request; the HTTP layer turns it into an
// error answer. Any other exception becomes an Internal error.
class ServiceError : public std::runtime_error {
 public:
  ServiceError(ErrorKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  ErrorKind Kind() const { return kind_; }

 private:
  ErrorKind kind_;
};

}  // namespace services::backend
