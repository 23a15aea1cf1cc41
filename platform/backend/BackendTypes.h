#pragma once

#include <optional>

#include "common/backend_api/ApiTypes.h"
#include "common/backend_api/MatchSettlement.h"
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

// The API's values, under the names the game uses.
using common::backend_api::AccountInfo;
using common::backend_api::PurchaseRequest;
using common::backend_api::SignInInfo;
using InventoryInfo = common::backend_api::Inventory;
using StoreItemInfo = common::backend_api::StoreEntry;
using PurchaseInfo = common::backend_api::PurchaseResult;
using StatisticInfo = common::backend_api::StatisticValue;
using LeaderboardEntry = common::backend_api::LeaderboardRow;
using RoomTicketInfo = common::backend_api::RoomTicketGrant;
using common::backend_api::ClaimKind;
using common::backend_api::MatchClaim;
using common::backend_api::MatchClaimAnswer;

}  // namespace platform::backend
