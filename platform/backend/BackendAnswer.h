#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/BackendTypes.h"

namespace platform::backend {

// One HTTP answer of the backend, read without trusting it: either a JSON object (a success)
// or the error it stands for. The server's errors are {"error": {"kind": K, "message": text}};
// anything else (not JSON, another shape, a field of the wrong type) is a MalformedAnswer
// error. The error's message is never empty.
struct Answer {
  bool ok = false;
  nlohmann::json body;  // the object, when ok
  BackendError error;   // when not ok
};

Answer ReadAnswer(int status, std::string_view text);

// The readers of the success answers, one per call. Each gives the answer's value; the
// answer's own error; or a MalformedAnswer error naming the field that is missing or has the
// wrong type. None of them throws.
Result<std::string> ReadDeviceCode(const Answer& answer);                       // "code"
Result<SignInInfo> ReadSignIn(const Answer& answer);                            // "playerId", "sessionTicket", ...
Result<std::map<std::string, std::string>> ReadTextData(const Answer& answer);  // "data": key -> text
Result<AccountInfo> ReadAccount(const Answer& answer);
Result<std::map<std::string, std::int64_t>> ReadBalances(const Answer& answer);
Result<Nothing> ReadNothing(const Answer& answer);
Result<InventoryInfo> ReadInventory(const Answer& answer);
Result<std::vector<StoreItemInfo>> ReadStoreItems(const Answer& answer);
Result<PurchaseInfo> ReadPurchase(const Answer& answer);
Result<std::int64_t> ReadBalance(const Answer& answer);         // "balance"
Result<nlohmann::json> ReadScriptResult(const Answer& answer);  // "result", null when absent
Result<std::vector<StatisticInfo>> ReadStatistics(const Answer& answer);
Result<std::vector<LeaderboardEntry>> ReadLeaderboard(const Answer& answer);  // "rows"
Result<RoomTicketInfo> ReadRoomTicket(const Answer& answer);          // "roomTicket", "displayName", "expiresAt"
Result<MatchClaimAnswer> ReadMatchClaimAnswer(const Answer& answer);  // "silver", "balance", "rating"

}  // namespace platform::backend
