#include "services/backend/HttpApi.h"

#include <functional>

#include <nlohmann/json.hpp>

#include "services/backend/ServerLog.h"
#include "services/backend/ServiceError.h"

namespace services::backend {
namespace {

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
    if (!value->is_boolean()) throw ServiceError(ErrorKind::InvalidRequest, std::string("\"") + name + "\" must be true or false");
    return value->get<bool>();
  }
  std::optional<std::vector<std::string>> OptionalStrings(const char* name) const {
    const json* value = Find(name);
    if (value == nullptr) return std::nullopt;
    if (!value->is_array()) throw ServiceError(ErrorKind::InvalidRequest, std::string("\"") + name + "\" must be an array");
    std::vector<std::string> out;
    for (const json& entry : *value) {
      if (!entry.is_string()) throw ServiceError(ErrorKind::InvalidRequest, std::string("\"") + name + "\" holds strings");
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

PurchaseRequest ReadPurchase(const Body& body) {
  PurchaseRequest request;
  request.itemId = body.String("itemId");
  request.storeId = body.OptionalString("storeId");
  request.currency = body.String("currency");
  request.price = body.Integer("price");
  return request;
}

json SignInAnswer(const SignInResult& result) {
  return {{"playerId", result.playerId},
          {"sessionTicket", result.sessionTicket},
          {"newlyCreated", result.newlyCreated},
          {"expiresAt", result.expiresAt}};
}

json Rows(const std::vector<LeaderboardRow>& rows) {
  json out = json::array();
  for (const LeaderboardRow& row : rows) {
    out.push_back({{"playerId", row.playerId}, {"displayName", row.displayName}, {"position", row.position}, {"value", row.value}});
  }
  return {{"rows", out}};
}

json Stats(const std::vector<StatisticValue>& values) {
  json out = json::array();
  for (const StatisticValue& value : values) out.push_back({{"name", value.name}, {"value", value.value}});
  return {{"statistics", out}};
}

void Answer(httplib::Response& response, int status, const json& body) {
  response.status = status;
  // Messages may quote the request (a path, a field name): bytes that are not UTF-8 are
  // replaced rather than failing the answer.
  response.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}


std::string BearerTicket(const httplib::Request& request) {
  const std::string header = request.get_header_value("Authorization");
  static const std::string prefix = "Bearer ";
  return header.rfind(prefix, 0) == 0 ? header.substr(prefix.size()) : std::string();
}

using Handler = std::function<json(const Body& body, const std::string& account)>;

// Wraps a route: parses the body, checks the ticket (unless `open`), runs it, answers.
void Route(httplib::Server& server, Store& store, const std::string& path, bool open, Handler handler) {
  server.Post(path, [&store, open, handler = std::move(handler)](const httplib::Request& request,
                                                                  httplib::Response& response) {
    try {
      const json data = request.body.empty() ? json::object() : json::parse(request.body, nullptr, false);
      if (data.is_discarded() || !data.is_object()) {
        throw ServiceError(ErrorKind::InvalidRequest, "the body is not a JSON object");
      }
      std::string account;
      if (!open) {
        const std::string ticket = BearerTicket(request);
        auto owner = ticket.empty() ? std::nullopt : store.SessionAccount(ticket);
        if (!owner) throw ServiceError(ErrorKind::NotSignedIn, "a live session ticket is needed");
        account = *owner;
      }
      Answer(response, 200, handler(Body{data}, account));
    } catch (const ServiceError& error) {
      RefuseRequest(request, response, error.Kind(), error.what());
    } catch (const json::exception& error) {
      RefuseRequest(request, response, ErrorKind::InvalidRequest, error.what());
    } catch (const std::exception& error) {
      RefuseRequest(request, response, ErrorKind::Internal, error.what());
    }
  });
}

}  // namespace

void RefuseRequest(const httplib::Request& request, httplib::Response& response, ErrorKind kind,
                   const std::string& message) {
  const std::string where = request.remote_addr.empty() ? request.path : request.path + " from " + request.remote_addr;
  if (kind == ErrorKind::Internal) {
    ServerLog::Error(where + " failed: " + message);
  } else {
    ServerLog::Info(where + " refused (" + std::string(WireName(kind)) + "): " + message);
  }
  // Internal details stay in the log.
  const std::string shown = kind == ErrorKind::Internal ? "the server could not complete the request" : message;
  Answer(response, HttpStatus(kind), {{"error", {{"kind", WireName(kind)}, {"message", shown}}}});
}

void InstallRoutes(httplib::Server& server, Store& store) {
  Store* s = &store;
  server.Get("/v1/health", [](const httplib::Request&, httplib::Response& response) {
    Answer(response, 200, {{"status", "ok"}});
  });

  // Sign-in.
  Route(server, store, "/v1/device/code", true, [s](const Body& b, const std::string&) {
    return json{{"code", s->IssueDeviceCode(b.String("deviceId"), b.String("deviceSecret"))}};
  });
  Route(server, store, "/v1/login/code", true, [s](const Body& b, const std::string&) {
    const SignInResult result = s->SignInWithCode(b.String("code"), b.Bool("createAccount", false));
    ServerLog::Info("sign-in with a code: " + result.playerId + (result.newlyCreated ? " (new)" : ""));
    return SignInAnswer(result);
  });
  Route(server, store, "/v1/login/custom", true, [s](const Body& b, const std::string&) {
    const SignInResult result = s->SignInWithCustomId(b.String("customId"), b.Bool("createAccount", false));
    ServerLog::Info("sign-in with a custom id: " + result.playerId + (result.newlyCreated ? " (new)" : ""));
    return SignInAnswer(result);
  });
  server.Post("/v1/logout", [s](const httplib::Request& request, httplib::Response& response) {
    // Forgetting a ticket needs only the ticket; an unknown one is already forgotten.
    try {
      const std::string ticket = BearerTicket(request);
      if (!ticket.empty()) s->EndSession(ticket);
      Answer(response, 200, json::object());
    } catch (const std::exception& error) {
      RefuseRequest(request, response, ErrorKind::Internal, error.what());
    }
  });

  // Title and account.
  Route(server, store, "/v1/title-data", false, [s](const Body& b, const std::string&) {
    return json{{"data", s->TitleData(b.OptionalStrings("keys"))}};
  });
  Route(server, store, "/v1/profile", false, [s](const Body&, const std::string& account) {
    const AccountInfo info = s->Profile(account);
    return json{{"playerId", info.playerId}, {"displayName", info.displayName}};
  });
  Route(server, store, "/v1/profile/display-name", false, [s](const Body& b, const std::string& account) {
    std::optional<PurchaseRequest> payment;
    if (b.Find("purchase") != nullptr) payment = ReadPurchase(Body{b.Object("purchase")});
    const std::string name = b.String("displayName");
    const auto balances = s->SetDisplayName(account, name, payment);
    return json{{"displayName", name}, {"balances", balances}};
  });
  Route(server, store, "/v1/accounts/lookup", false, [s](const Body& b, const std::string&) {
    const AccountInfo info = s->FindByDisplayName(b.String("displayName"));
    return json{{"playerId", info.playerId}, {"displayName", info.displayName}};
  });

  // Player data.
  Route(server, store, "/v1/user-data/get", false, [s](const Body& b, const std::string& account) {
    return json{{"data", s->UserData(account, b.OptionalStrings("keys"))}};
  });
  Route(server, store, "/v1/user-data/update", false, [s](const Body& b, const std::string& account) {
    std::map<std::string, std::optional<std::string>> data;
    for (const auto& [key, value] : b.Object("data").items()) {
      if (value.is_null()) {
        data[key] = std::nullopt;
      } else if (value.is_string()) {
        data[key] = value.get<std::string>();
      } else {
        throw ServiceError(ErrorKind::InvalidRequest, "user data values are strings (or null to remove)");
      }
    }
    s->UpdateUserData(account, data);
    return json::object();
  });

  // Money and goods.
  Route(server, store, "/v1/inventory", false, [s](const Body&, const std::string& account) {
    const Inventory inventory = s->GetInventory(account);
    json items = json::array();
    for (const std::string& id : inventory.items) items.push_back({{"itemId", id}});
    return json{{"items", items}, {"balances", inventory.balances}};
  });
  Route(server, store, "/v1/store", false, [s](const Body& b, const std::string&) {
    const std::string storeId = b.String("storeId");
    json items = json::array();
    for (const StoreEntry& entry : s->StoreItems(storeId)) items.push_back({{"itemId", entry.itemId}, {"prices", entry.prices}});
    return json{{"storeId", storeId}, {"items", items}};
  });
  Route(server, store, "/v1/purchase", false, [s](const Body& b, const std::string& account) {
    const PurchaseResult result = s->Purchase(account, ReadPurchase(b));
    return json{{"items", json::array({{{"itemId", result.itemId}}})},
                {"currency", result.currency},
                {"price", result.price},
                {"balances", result.balances}};
  });
  Route(server, store, "/v1/currency/add", false, [s](const Body& b, const std::string& account) {
    const std::string currency = b.String("currency");
    return json{{"currency", currency}, {"balance", s->AddCurrency(account, currency, b.Integer("amount"))}};
  });
  Route(server, store, "/v1/currency/subtract", false, [s](const Body& b, const std::string& account) {
    const std::string currency = b.String("currency");
    return json{{"currency", currency}, {"balance", s->SubtractCurrency(account, currency, b.Integer("amount"))}};
  });
  Route(server, store, "/v1/scripts/receiveItem", false, [s](const Body& b, const std::string& account) {
    const std::string itemId = Body{b.Object("args")}.String("id");
    return json{{"result", {{"itemId", itemId}, {"granted", s->ReceiveItem(account, itemId)}}}};
  });

  // Statistics and leaderboards.
  Route(server, store, "/v1/statistics/update", false, [s](const Body& b, const std::string& account) {
    const json* list = b.Find("statistics");
    if (list == nullptr || !list->is_array()) throw ServiceError(ErrorKind::InvalidRequest, "\"statistics\" must be an array");
    std::vector<StatisticValue> updates;
    for (const json& entry : *list) {
      if (!entry.is_object()) throw ServiceError(ErrorKind::InvalidRequest, "a statistic is {name, value}");
      const Body item{entry};
      updates.push_back({item.String("name"), item.Integer("value")});
    }
    return Stats(s->UpdateStatistics(account, updates));
  });
  Route(server, store, "/v1/statistics/get", false, [s](const Body& b, const std::string& account) {
    return Stats(s->Statistics(account, b.OptionalStrings("names")));
  });
  Route(server, store, "/v1/leaderboard", false, [s](const Body& b, const std::string&) {
    return Rows(s->Leaderboard(b.String("statistic"), b.Integer("start"), b.Integer("max")));
  });
  Route(server, store, "/v1/leaderboard/around", false, [s](const Body& b, const std::string& account) {
    const std::string player = b.OptionalString("playerId").value_or(account);
    return Rows(s->LeaderboardAround(b.String("statistic"), player, b.Integer("max")));
  });
}

}  // namespace services::backend
