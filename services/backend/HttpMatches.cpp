// The routes of matches: the room server settles and records them (signed service calls), a
// signed-in player claims what one paid him.
#include <chrono>

#include "common/backend_api/MatchSettlement.h"
#include "services/backend/HttpApi.h"
#include "services/backend/HttpRoute.h"
#include "services/backend/ServerLog.h"

namespace services::backend {
namespace {

namespace api = common::backend_api;
using http::Body;
using http::json;

// Reads a body with one of the API's readers, refusing another shape with InvalidRequest.
template <typename T>
T Read(std::optional<T> (*reader)(const json&, std::string&), const json& body, const char* what) {
  // The reader explains a failure through `error` and returns an empty optional; the refusal then
  // reads like "a settlement: <reason>".
  std::string error;
  std::optional<T> value = reader(body, error);
  if (!value) throw ServiceError(ErrorKind::InvalidRequest, std::string(what) + ": " + error);
  return std::move(*value);
}

// Parentheses matter here: with braces, nlohmann's list constructor could wrap the array in a
// second one.
json Ids(const std::vector<std::string>& ids) { return json(ids); }

}  // namespace

// Settlements and records use ServiceRoute, whose handlers get a body and no account. A claim uses
// Route with `open` false, so the claiming account comes from the ticket and not from the body.
void InstallMatchRoutes(httplib::Server& server, Store& store) {
  Store* s = &store;
  http::ServiceRoute(server, store, api::route::MATCH_SETTLE, [s](const json& body) {
    const MatchSettlement settlement = Read(api::MatchSettlementFromJson, body, "a settlement");
    const SettleResult result = s->SettleMatch(settlement);
    // A call that only repeats earlier settlements writes no log line, though its answer still
    // lists them under "repeated".
    if (!result.settled.empty()) {
      std::string paid = "match " + settlement.matchId + " settled:";
      for (const std::string& id : result.settled) paid += " " + id;
      ServerLog::Info(paid);
    }
    return json{{"settled", Ids(result.settled)}, {"repeated", Ids(result.repeated)}};
  });
  http::ServiceRoute(server, store, api::route::MATCH_RECORD, [s](const json& body) {
    const MatchRecord record = Read(api::MatchRecordFromJson, body, "a match record");
    // False still answers 200, with "recorded" false, and is not logged.
    const bool stored = s->RecordMatch(record);
    if (stored) ServerLog::Info("match " + record.matchId + " recorded");
    return json{{"recorded", stored}};
  });
  http::Route(server, store, api::route::MATCH_CLAIM, false, [s](const Body& b, const std::string& account) {
    const MatchClaim claim = Read(api::MatchClaimFromJson, b.data, "a match claim");
    // The limit is in seconds and may be fractional; the cast cuts it to whole milliseconds, so
    // 2.5 would become 2500.
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::duration<double>(api::MATCH_CLAIM_WAIT_SECONDS));
    return api::ToJson(s->ClaimMatch(account, claim, wait));
  });
}

}  // namespace services::backend
