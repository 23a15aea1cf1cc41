#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/BackendError.h"

namespace platform::backend {

// The answer of one call: a value, or the error.
template <class T>
struct Result {
  std::optional<T> value;
  BackendError error;
  bool Ok() const { return value.has_value(); }
};

struct Nothing {};

struct SignInInfo {
  std::string playerId;
  bool newlyCreated = false;
};

struct AccountInfo {
  std::string playerId;
  std::string displayName;
};

struct StoreItemInfo {
  std::string itemId;
  std::map<std::string, std::uint32_t> prices;  // currency code -> price
};

struct InventoryInfo {
  std::vector<std::string> items;  // in the order they were acquired
  std::map<std::string, std::int64_t> balances;
};

struct PurchaseRequest {
  std::string itemId;
  std::optional<std::string> storeId;  // none: bought at the catalog price
  std::string currency;
  std::int64_t price = 0;
};

struct PurchaseInfo {
  std::vector<std::string> items;  // what was bought
  std::string currency;
  std::int64_t price = 0;
  std::map<std::string, std::int64_t> balances;  // after the purchase
};

struct StatisticInfo {
  std::string name;
  std::int64_t value = 0;
};

struct LeaderboardEntry {
  std::string playerId;
  std::string displayName;
  std::int64_t position = 0;
  std::int64_t value = 0;
};

}  // namespace platform::backend
