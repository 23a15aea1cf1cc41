/*
 * Turns the backend's HTTP calls into store calls and their results into JSON. InstallRoutes
 * registers handlers that read typed fields through Body, call the store and build an answer,
 * partly with the small helpers above it. For routes made with Route, the body is parsed and the
 * account found before the handler runs, and whatever the handler throws becomes a refusal, so
 * handlers just return or throw. The account they get comes from the session ticket, not from the
 * body. Refusals end in RefuseRequest, which logs them and decides what the caller may see.
 */
#include "services/backend/HttpApi.h"

#include <nlohmann/json.hpp>

#include "common/backend_api/ApiJson.h"
#include "common/backend_api/ApiNames.h"
#include "services/backend/HttpRoute.h"
#include "services/backend/ServerLog.h"
#include "services/backend/ServiceError.h"

namespace services::backend {
namespace {

using http::Answer;
using http::BearerTicket;
using http::Body;
using http::Route;
using nlohmann::json;
namespace field = common::backend_api::field;
namespace route = common::backend_api::route;
namespace script = common::backend_api::script;

PurchaseRequest ReadPurchase(const Body& body) {
  PurchaseRequest request;
  request.itemId = body.String(field::ITEM_ID);
  request.storeId = body.OptionalString(field::STORE_ID);
  request.currency = body.String(field::CURRENCY);
  request.price = body.Integer(field::PRICE);
  return request;
}

// Both sign-in routes answer through this, so a field added here reaches clients of either one.
json SignInAnswer(const SignInResult& result) {
  return {{field::PLAYER_ID, result.playerId},
          {field::SESSION_TICKET, result.sessionTicket},
          {field::NEWLY_CREATED, result.newlyCreated},
          {field::EXPIRES_AT, result.expiresAt}};
}

// Items by id, as inventories and purchases list them: [{"itemId": id}, ...].
json ItemList(const std::vector<std::string>& itemIds) {
  // Starts as an array so that an empty list is sent as [] and not as null.
  json out = json::array();
  for (const std::string& id : itemIds) out.push_back({{field::ITEM_ID, id}});
  return out;
}

// Rows keep the order the store gave them. Each carries its own position, so a client need not
// count from the start of the array, which would be wrong for a page that begins further down.
json Rows(const std::vector<LeaderboardRow>& rows) {
  json out = json::array();
  for (const LeaderboardRow& row : rows) {
    out.push_back({{field::PLAYER_ID, row.playerId},
                   {field::DISPLAY_NAME, row.displayName},
                   {field::POSITION, row.position},
                   {field::VALUE, row.value}});
  }
  return {{field::ROWS, out}};
}

// Shared by the update and the read of statistics, so both answer in one shape.
json Stats(const std::vector<StatisticValue>& values) {
  return {{field::STATISTICS, common::backend_api::StatisticList(values)}};
}

}  // namespace

// The kind decides three things: the log level, the text shown and the HTTP status. For any kind
// but Internal the caller sees the message word for word, so code that throws such an error must
// keep private details out of it.
void RefuseRequest(const httplib::Request& request, httplib::Response& response, ErrorKind kind,
                   const std::string& message) {
  // An empty remote address leaves just the path, without a dangling "from".
  const std::string where = request.remote_addr.empty() ? request.path : request.path + " from " + request.remote_addr;
  if (kind == ErrorKind::Internal) {
    ServerLog::Error(where + " failed: " + message);
  } else {
    ServerLog::Info(where + " refused (" + std::string(WireName(kind)) + "): " + message);
  }
  // Internal details stay in the log.
  const std::string shown = kind == ErrorKind::Internal ? "the server could not complete the request" : message;
  Answer(response, HttpStatus(kind), {{field::ERROR, {{field::KIND, WireName(kind)}, {field::MESSAGE, shown}}}});
}

// Call this before the server starts listening, since cpp-httplib does not lock its route list.
// The handlers outlive this function and run on the server's worker threads, so the store must
// live as long as the server and accept concurrent calls.
void InstallRoutes(httplib::Server& server, Store& store) {
  Store* s = &store;
  // Registered without Route: it reads no body, asks for no ticket and does not touch the store,
  // so an "ok" shows only that the HTTP server answers.
  server.Get(route::HEALTH, [](const httplib::Request&, httplib::Response& response) {
    Answer(response, 200, {{field::STATUS, "ok"}});
  });

  // Sign-in.
  Route(server, store, route::DEVICE_CODE, true, [s](const Body& b, const std::string&) {
    return json{{field::CODE, s->IssueDeviceCode(b.String(field::DEVICE_ID), b.String(field::DEVICE_SECRET))}};
  });
  Route(server, store, route::LOGIN_CODE, true, [s](const Body& b, const std::string&) {
    // CREATE_ACCOUNT counts as false when absent, so a client has to ask for a new account
    // explicitly.
    const SignInResult result = s->SignInWithCode(b.String(field::CODE), b.Bool(field::CREATE_ACCOUNT, false));
    // The log names the player, but neither the code nor the new session ticket, which would let a
    // reader of the log sign in.
    ServerLog::Info("sign-in with a code: " + result.playerId + (result.newlyCreated ? " (new)" : ""));
    return SignInAnswer(result);
  });
  Route(server, store, route::LOGIN_CUSTOM, true, [s](const Body& b, const std::string&) {
    const SignInResult result = s->SignInWithCustomId(b.String(field::CUSTOM_ID), b.Bool(field::CREATE_ACCOUNT, false));
    ServerLog::Info("sign-in with a custom id: " + result.playerId + (result.newlyCreated ? " (new)" : ""));
    return SignInAnswer(result);
  });
  // Route would refuse a dead ticket with NotSignedIn, so logout is registered directly: a request
  // without a ticket gets 200 too, and the body is not read. It therefore has to catch exceptions
  // itself.
  server.Post(route::LOGOUT, [s](const httplib::Request& request, httplib::Response& response) {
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
  Route(server, store, route::TITLE_DATA, false, [s](const Body& b, const std::string&) {
    // Absent keys arrive as nullopt and an empty array as an empty list, so the store can tell the
    // two apart.
    return json{{field::DATA, s->TitleData(b.OptionalStrings(field::KEYS))}};
  });
  Route(server, store, route::PROFILE, false, [s](const Body&, const std::string& account) {
    const AccountInfo info = s->Profile(account);
    return json{{field::PLAYER_ID, info.playerId}, {field::DISPLAY_NAME, info.displayName}};
  });
  Route(server, store, route::DISPLAY_NAME, false, [s](const Body& b, const std::string& account) {
    std::optional<PurchaseRequest> payment;
    // Find treats an explicit null like a missing field, so both leave the payment empty. Any
    // other value must be an object holding a complete purchase.
    if (b.Find(field::PURCHASE) != nullptr) payment = ReadPurchase(Body{b.Object(field::PURCHASE)});
    const std::string name = b.String(field::DISPLAY_NAME);
    // Name and payment go to the store in one call, which lets it treat them as one change. The
    // answer repeats the name as it was sent.
    const auto balances = s->SetDisplayName(account, name, payment);
    return json{{field::DISPLAY_NAME, name}, {field::BALANCES, balances}};
  });
  Route(server, store, route::ACCOUNT_LOOKUP, false, [s](const Body& b, const std::string&) {
    const AccountInfo info = s->FindByDisplayName(b.String(field::DISPLAY_NAME));
    return json{{field::PLAYER_ID, info.playerId}, {field::DISPLAY_NAME, info.displayName}};
  });
  Route(server, store, route::ROOM_TICKET, false, [s](const Body&, const std::string& account) {
    const RoomTicketGrant grant = s->IssueRoomTicket(account);
    return json{{field::ROOM_TICKET, grant.ticket},
                {field::DISPLAY_NAME, grant.displayName},
                {field::EXPIRES_AT, grant.expiresAt}};
  });

  // Player data.
  Route(server, store, route::USER_DATA_GET, false, [s](const Body& b, const std::string& account) {
    return json{{field::DATA, s->UserData(account, b.OptionalStrings(field::KEYS))}};
  });
  Route(server, store, route::USER_DATA_UPDATE, false, [s](const Body& b, const std::string& account) {
    // Filled completely before the store is called, so one bad value refuses the whole update:
    // {"a": "x", "b": null, "c": 5} throws at c, and neither a nor b is changed.
    std::map<std::string, std::optional<std::string>> data;
    for (const auto& [key, value] : b.Object(field::DATA).items()) {
      if (value.is_null()) {
        // An empty optional asks for removal; an empty string is a value like any other.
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
  Route(server, store, route::INVENTORY, false, [s](const Body&, const std::string& account) {
    const Inventory inventory = s->GetInventory(account);
    return json{{field::ITEMS, ItemList(inventory.items)}, {field::BALANCES, inventory.balances}};
  });
  Route(server, store, route::STORE, false, [s](const Body& b, const std::string&) {
    const std::string storeId = b.String(field::STORE_ID);
    json items = json::array();
    for (const StoreEntry& entry : s->StoreItems(storeId))
      items.push_back({{field::ITEM_ID, entry.itemId}, {field::PRICES, entry.prices}});
    return json{{field::STORE_ID, storeId}, {field::ITEMS, items}};
  });
  Route(server, store, route::PURCHASE, false, [s](const Body& b, const std::string& account) {
    // ReadPurchase runs first, so a malformed request never reaches the store.
    const PurchaseResult result = s->Purchase(account, ReadPurchase(b));
    return json{{field::ITEMS, ItemList(result.items)},
                {field::CURRENCY, result.currency},
                {field::PRICE, result.price},
                {field::BALANCES, result.balances}};
  });
  Route(server, store, route::CURRENCY_ADD, false, [s](const Body& b, const std::string& account) {
    const std::string currency = b.String(field::CURRENCY);
    return json{{field::CURRENCY, currency},
                {field::BALANCE, s->AddCurrency(account, currency, b.Integer(field::AMOUNT))}};
  });
  Route(server, store, route::CURRENCY_SUBTRACT, false, [s](const Body& b, const std::string& account) {
    const std::string currency = b.String(field::CURRENCY);
    return json{{field::CURRENCY, currency},
                {field::BALANCE, s->SubtractCurrency(account, currency, b.Integer(field::AMOUNT))}};
  });
  // The path is SCRIPTS with the script's name appended; converting to std::string makes the +
  // join them.
  Route(server, store, std::string(route::SCRIPTS) + script::RECEIVE_ITEM, false,
        [s](const Body& b, const std::string& account) {
          // The item id sits inside the ARGS object, not at the top level of the body. The inner
          // Body only refers to the parsed JSON, which outlives this call.
          const std::string itemId = Body{b.Object(field::ARGS)}.String(field::ID);
          return json{{field::RESULT, {{field::ITEM_ID, itemId}, {field::GRANTED, s->ReceiveItem(account, itemId)}}}};
        });

  // Statistics and leaderboards.
  Route(server, store, route::STATISTICS_UPDATE, false, [s](const Body& b, const std::string& account) {
    // Body has no reader for arrays of objects, so the check is done here. An absent or null field
    // is refused, while an empty array passes and gives the store an empty list.
    const json* list = b.Find(field::STATISTICS);
    if (list == nullptr || !list->is_array())
      throw ServiceError(ErrorKind::InvalidRequest, "\"statistics\" must be an array");
    std::vector<StatisticValue> updates;
    for (const json& entry : *list) {
      if (!entry.is_object()) throw ServiceError(ErrorKind::InvalidRequest, "a statistic is {name, value}");
      const Body item{entry};
      // Repeated names are not merged: two entries with one name reach the store as two updates,
      // in the order sent. The store sees none of them if a later entry is malformed.
      updates.push_back({item.String(field::NAME), item.Integer(field::VALUE)});
    }
    return Stats(s->UpdatePlayerStatistics(account, updates));
  });
  Route(server, store, route::STATISTICS_GET, false, [s](const Body& b, const std::string& account) {
    return Stats(s->Statistics(account, b.OptionalStrings(field::NAMES)));
  });
  Route(server, store, route::LEADERBOARD, false, [s](const Body& b, const std::string&) {
    return Rows(s->Leaderboard(b.String(field::STATISTIC), b.Integer(field::START), b.Integer(field::MAX)));
  });
  Route(server, store, route::LEADERBOARD_AROUND, false, [s](const Body& b, const std::string& account) {
    // Without a player id the caller's own account is looked up.
    const std::string player = b.OptionalString(field::PLAYER_ID).value_or(account);
    return Rows(s->LeaderboardAround(b.String(field::STATISTIC), player, b.Integer(field::MAX)));
  });

  // The match routes share this server and store, so one call of InstallRoutes sets up the whole
  // API.
  InstallMatchRoutes(server, store);
}

}  // namespace services::backend
