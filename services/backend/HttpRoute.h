#pragma once

#include <httplib.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "services/backend/ServiceError.h"
#include "services/backend/Store.h"

// The pieces every route of the HTTP API is made of.
namespace services::backend::http {

using nlohmann::json;

// Reads the fields of a request body, refusing wrong types with InvalidRequest.
struct Body {
  const json& data;

  const json* Find(const char* name) const {
    auto it = data.find(name);
    return it == data.end() || it->is_null() ? nullptr : &*it;
  }
  std::string String(const char* name) const {
    const json* value = Find(name);
    if (value == nullptr || !value->is_string()) {
      throw ServiceError(ErrorKind::InvalidRequest, std::string("\"") + name + "\" must be a string");
    }
    return value->get<std::string>();
  }
  std::optional<std::string> OptionalString(const char* name) const {
    if (Find(name) == nullptr) return std::nullopt;
    return String(name);
  }
  std::int64_t Integer(const char* name) const {
    const json* value = Find(name);
    if (value == nullptr || !value->is_number_integer()) {
      throw ServiceError(ErrorKind::InvalidRequest, std::string("\"") + name + "\" must be an integer");
    }
    return value->get<std::int64_t>();
  }
  bool Bool(const char* name, bool fallback) const {
    const json* value = Find(name);
    if (value == nullptr) return fallback;
    if (!value->is_boolean())
      throw ServiceError(ErrorKind::InvalidRequest, std::string("\"") + name + "\" must be true or false");
    return value->get<bool>();
  }
  std::optional<std::vector<std::string>> OptionalStrings(const char* name) const {
    const json* value = Find(name);
    if (value == nullptr) return std::nullopt;
    if (!value->is_array())
      throw ServiceError(ErrorKind::InvalidRequest, std::string("\"") + name + "\" must be an array");
    std::vector<std::string> out;
    for (const json& entry : *value) {
      if (!entry.is_string())
        throw ServiceError(ErrorKind::InvalidRequest, std::string("\"") + name + "\" holds strings");
      out.push_back(entry.get<std::string>());
    }
    return out;
  }
  const json& Object(const char* name) const {
    const json* value = Find(name);
    if (value == nullptr || !value->is_object()) {
      throw ServiceError(ErrorKind::InvalidRequest, std::string("\"") + name + "\" must be an object");
    }
    return *value;
  }
};

// Answers with the JSON body.
void Answer(httplib::Response& response, int status, const json& body);
std::string BearerTicket(const httplib::Request& request);

using Handler = std::function<json(const Body& body, const std::string& account)>;
// Wraps a route: parses the body, checks the ticket (unless `open`), runs it, answers.
void Route(httplib::Server& server, Store& store, const std::string& path, bool open, Handler handler);

// Wraps a call of the room server: signed (common/room_tickets/ServiceSignature.h) with the
// service key over the body and its time (headers X-Service-Time, X-Service-Signature). A
// server without the key refuses it with NotConfigured; a missing, wrong or stale signature
// with NotAllowed. The handler gets the body.
using ServiceHandler = std::function<json(const json& body)>;
void ServiceRoute(httplib::Server& server, Store& store, const std::string& path, ServiceHandler handler);

}  // namespace services::backend::http
