#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The values of the backend's HTTP API as both sides hold them: the server's store returns
// them and its routes write them, the game's client reads them into the same types.

namespace common::backend_api {

// What a sign-in tells the game. The server's result adds the session ticket and its expiry.
struct SignInInfo {
  std::string playerId;
  bool newlyCreated = false;
};

struct AccountInfo {
  std::string playerId;
  std::string displayName;  // empty until the player has chosen one
};

struct Inventory {
  std::vector<std::string> items;                // in the order they were acquired
  std::map<std::string, std::int64_t> balances;  // currency code -> amount
};

struct StoreEntry {
  std::string itemId;
  std::map<std::string, std::uint32_t> prices;  // currency code -> price
};

struct PurchaseRequest {
  std::string itemId;
  std::optional<std::string> storeId;  // none: bought at the catalog price
  std::string currency;
  std::int64_t price = 0;
};

struct PurchaseResult {
  std::vector<std::string> items;  // what was bought
  std::string currency;
  std::int64_t price = 0;
  std::map<std::string, std::int64_t> balances;  // after the purchase
};

struct StatisticValue {
  std::string name;
  std::int64_t value = 0;
};

struct LeaderboardRow {
  std::string playerId;
  std::string displayName;
  std::int64_t position = 0;  // 0 for the top
  std::int64_t value = 0;
};

// A room ticket as the backend hands it out: the signed text (common/room_tickets) the game
// gives the room server, the display name it names and when it expires.
struct RoomTicketGrant {
  std::string ticket;
  std::string displayName;
  std::int64_t expiresAt = 0;  // seconds since 1970
};

}  // namespace common::backend_api
