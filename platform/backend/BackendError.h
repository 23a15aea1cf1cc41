#pragma once

#include <string>

#include "common/backend_api/ErrorKinds.h"

namespace platform::backend {

// The kinds of failure the game tells apart, and how the server's wire kinds fall into them
// (common/backend_api).
using ErrorKind = common::backend_api::ClientErrorKind;

struct BackendError {
  ErrorKind kind = ErrorKind::Unknown;
  std::string message;  // the server's text, or what went wrong; for logs and the messages that show it
};

// The failures the server did not state (no answer in time, a malformed one): the client
// logs these itself, once, with the call's path; a caller logs the other refusals it cares about.
inline bool LoggedByClient(ErrorKind kind) {
  return kind == ErrorKind::ConnectionError || kind == ErrorKind::MalformedAnswer;
}

}  // namespace platform::backend
