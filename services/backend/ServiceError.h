#pragma once

#include <stdexcept>
#include <string>

#include "common/backend_api/ErrorKinds.h"

namespace services::backend {

// What went wrong with a request, with its wire name and HTTP status (common/backend_api).
using common::backend_api::ErrorKind;
using common::backend_api::ErrorKindFromWireName;
using common::backend_api::HttpStatus;
using common::backend_api::WireName;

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
