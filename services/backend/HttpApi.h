#pragma once

#include <httplib.h>

#include "services/backend/ServiceError.h"
#include "services/backend/Store.h"

namespace services::backend {

// The HTTP routes of the backend: JSON bodies, POST for every call. Sign-ins answer with a
// session ticket; every other call needs it in "Authorization: Bearer <ticket>" and acts on
// the ticket's account only (leaderboards and the display-name look-up read other players).
// Errors answer {"error": {"kind": ..., "message": ...}} with the kind's HTTP status.
void InstallRoutes(httplib::Server& server, Store& store);
// The routes of matches (HttpMatches.cpp): the room server's signed settlements and records,
// and the players' claims.
void InstallMatchRoutes(httplib::Server& server, Store& store);

// Answers a refused request with the error answer above, logging it: internal failures as
// errors (their details stay in the log), other refusals as information.
void RefuseRequest(const httplib::Request& request, httplib::Response& response, ErrorKind kind,
                   const std::string& message);

}  // namespace services::backend
