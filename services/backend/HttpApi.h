#pragma once

#include <httplib.h>

#include "services/backend/Store.h"

namespace services::backend {

// The HTTP routes of the backend: JSON bodies, POST for every call. Sign-ins answer with a
// session ticket; every other call needs it in "Authorization: Bearer <ticket>" and acts on
// the ticket's account only (leaderboards and the display-name look-up read other players).
// Errors answer {"error": {"kind": ..., "message": ...}} with the kind's HTTP status.
void InstallRoutes(httplib::Server& server, Store& store);

}  // namespace services::backend
