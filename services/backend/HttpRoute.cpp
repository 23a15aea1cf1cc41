/*
 * Wraps the API's handlers with what they have in common: parsing, authentication and error
 * answers. Route and ServiceRoute each register a POST lambda that runs inside Serve, which sends
 * either the handler's JSON with status 200 or a refusal. Route parses the body and then resolves
 * the session ticket to an account; ServiceRoute checks the signature over the raw body before
 * parsing it. Failures at any of these steps are thrown, so the handler runs only once they have
 * all passed.
 */
#include "services/backend/HttpRoute.h"

#include <charconv>

#include "common/backend_api/MatchSettlement.h"
#include "common/room_tickets/ServiceSignature.h"
#include "services/backend/HttpApi.h"

namespace services::backend::http {
namespace {

namespace header = common::backend_api::header;

json ParseBody(const httplib::Request& request) {
  // An empty body counts as {}, so calls without fields may send nothing. The `false` turns off
  // parse exceptions; bad JSON then comes back as a discarded value, which is refused below
  // together with arrays and plain values.
  const json data = request.body.empty() ? json::object() : json::parse(request.body, nullptr, false);
  if (data.is_discarded() || !data.is_object()) {
    throw ServiceError(ErrorKind::InvalidRequest, "the body is not a JSON object");
  }
  return data;
}

// Runs `work` and answers with its result, or with the refusal it throws.
void Serve(const httplib::Request& request, httplib::Response& response, const std::function<json()>& work) {
  // The order of the handlers matters: json::exception derives from std::exception, so with the
  // general case first a wrongly shaped request would be reported as Internal.
  try {
    Answer(response, 200, work());
  } catch (const ServiceError& error) {
    RefuseRequest(request, response, error.Kind(), error.what());
  } catch (const json::exception& error) {
    RefuseRequest(request, response, ErrorKind::InvalidRequest, error.what());
  } catch (const std::exception& error) {
    RefuseRequest(request, response, ErrorKind::Internal, error.what());
  }
}

// The signature names neither the key nor itself in what it logs.
void CheckServiceSignature(const httplib::Request& request, const Store& store) {
  const auto& key = store.Config().serviceKey;
  if (!key) {
    throw ServiceError(ErrorKind::NotConfigured, "service calls are not configured on this server (no service key)");
  }
  const std::string time = request.get_header_value(header::SERVICE_TIME);
  const std::string signature = request.get_header_value(header::SERVICE_SIGNATURE);
  std::int64_t signedAt = 0;
  // from_chars takes no leading spaces and reports overflow through `error`. Comparing `end` with
  // the end of the text refuses trailing characters, so "12x" fails although 12 was read.
  const auto [end, error] = std::from_chars(time.data(), time.data() + time.size(), signedAt);
  if (time.empty() || signature.empty() || error != std::errc() || end != time.data() + time.size()) {
    throw ServiceError(ErrorKind::NotAllowed, std::string("a service call needs ") + header::SERVICE_TIME +
                                                  " (unix seconds) and " + header::SERVICE_SIGNATURE);
  }
  const std::int64_t now = store.Now();
  // Both edges are allowed: with a window of 30 and now at 1000, times 970 to 1030 pass and 969
  // does not. Checking the time before the signature gives a caller with a wrong clock a message
  // that says so.
  if (signedAt < now - room_tickets::SERVICE_CALL_WINDOW_SECONDS ||
      signedAt > now + room_tickets::SERVICE_CALL_WINDOW_SECONDS) {
    throw ServiceError(ErrorKind::NotAllowed, "the service call was signed at " + time + " (now " +
                                                  std::to_string(now) + "); calls are taken within " +
                                                  std::to_string(room_tickets::SERVICE_CALL_WINDOW_SECONDS) +
                                                  " s of their time");
  }
  // Works on the body's raw bytes, since parsing and writing the JSON again could change spacing
  // or key order and so break the signature.
  if (!room_tickets::VerifyServiceCall(*key, signedAt, request.body, signature, now)) {
    throw ServiceError(ErrorKind::NotAllowed, "the service call's signature does not match its body and time");
  }
}

}  // namespace

void Answer(httplib::Response& response, int status, const json& body) {
  response.status = status;
  // Messages may quote the request (a path, a field name): bytes that are not UTF-8 are
  // replaced rather than failing the answer.
  response.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

std::string BearerTicket(const httplib::Request& request) {
  const std::string header = request.get_header_value("Authorization");
  // The match is exact, including case and the single space: "Bearer abc" gives "abc", and "bearer
  // abc" gives an empty string, which callers treat as no ticket.
  static const std::string prefix = "Bearer ";
  return header.rfind(prefix, 0) == 0 ? header.substr(prefix.size()) : std::string();
}

void Route(httplib::Server& server, Store& store, const std::string& path, bool open, Handler handler) {
  // The lambda keeps a reference to the store, which must outlive the server, and owns the
  // handler.
  server.Post(
      path, [&store, open, handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
        Serve(request, response, [&] {
          const json data = ParseBody(request);
          std::string account;
          if (!open) {
            const std::string ticket = BearerTicket(request);
            // An empty ticket is not looked up at all; a missing and an unknown one get the same
            // refusal.
            auto owner = ticket.empty() ? std::nullopt : store.SessionAccount(ticket);
            if (!owner) throw ServiceError(ErrorKind::NotSignedIn, "a live session ticket is needed");
            account = *owner;
          }
          // Body only refers to `data`, so a handler must not keep it after returning.
          return handler(Body{data}, account);
        });
      });
}

void ServiceRoute(httplib::Server& server, Store& store, const std::string& path, ServiceHandler handler) {
  server.Post(path,
              [&store, handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
                Serve(request, response, [&] {
                  CheckServiceSignature(request, store);
                  return handler(ParseBody(request));
                });
              });
}

}  // namespace services::backend::http
