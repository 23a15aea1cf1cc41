#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the room server tells the backend about a match, and what a game client claims of it.
// The room server decides each player's outcome from the announcements it relayed; the backend
// computes what that outcome pays (common/matches) and pays it once per match and player.
namespace common::backend_api {

namespace route {
// Signed service calls of the room server (headers SERVICE_TIME and SERVICE_SIGNATURE).
inline constexpr const char* MATCH_SETTLE = "/v1/service/matches/settle";  // body: MatchSettlement
inline constexpr const char* MATCH_RECORD = "/v1/service/matches/record";  // body: MatchRecord
// A signed-in player's claim of what a match owes it; answers MatchClaimAnswer.
inline constexpr const char* MATCH_CLAIM = "/v1/matches/claim";
}  // namespace route

// How long the backend holds a claim that arrives before its settlement. Seconds; a client's
// deadline for the claim is longer.
inline constexpr double MATCH_CLAIM_WAIT_SECONDS = 5.0;
// The statistic holding a player's rating; only match settlements write it.
inline constexpr const char* RATING_STATISTIC = "rank";

namespace header {
inline constexpr const char* SERVICE_TIME = "X-Service-Time";  // unix seconds, decimal
inline constexpr const char* SERVICE_SIGNATURE = "X-Service-Signature";
}  // namespace header

enum class MatchKind { Racing, Ranked, Survival };

enum class Outcome {
  Place,    // a solo place: `rank` among the match's players (survival: the lowest of `tied` shared places)
  TeamWin,  // on the winning side of a team match of `winners` against `losers`
  TeamLoss,
  TeamDraw,    // a survival team match whose sides died equally often
  Draw,        // decided without a winner
  Deserted,    // left while the match counted the player (silver penalty; ranked: silver and rating)
  RankedWin,   // beat `opponentId` in a ranked race
  RankedLoss,  // lost to `opponentId`
  Nothing,     // nothing is due (a ranked match the opponent abandoned, a time-out)
};

struct MatchPlayer {
  std::string playerId;  // the backend's account id, from the room ticket
  std::string nickname;
  std::int32_t team = 0;
};

struct PlayerSettlement {
  std::string playerId;
  Outcome outcome = Outcome::Nothing;
  std::int32_t rank = 0;     // Place
  std::int32_t winners = 0;  // TeamWin
  std::int32_t losers = 0;   // TeamWin
  std::string opponentId;    // RankedWin, RankedLoss
  std::int32_t tied = 1;     // Place: players sharing the places rank − tied + 1 … rank (survival only)
};

// One call settles the players whose outcome just became fixed; a ranked result names both
// players in one call so the two ratings are computed from the stored pair at once.
struct MatchSettlement {
  std::string matchId;
  MatchKind kind = MatchKind::Racing;
  std::vector<MatchPlayer> players;  // every player at the start (their count sets the reward table)
  std::vector<PlayerSettlement> settlements;
};

struct MatchEvent {
  std::string nickname;
  double atSeconds = 0;  // after the start line opened; negative before
};

struct PlayerDeaths {
  std::string nickname;
  std::int32_t count = 0;  // the player's last "death"
};

// The whole record, sent once when the match is over.
struct MatchRecord {
  std::string matchId;
  std::string room;
  MatchKind kind = MatchKind::Racing;
  bool team = false;
  std::int32_t map = 0;
  std::vector<MatchPlayer> players;
  std::vector<MatchEvent> finishes;  // in the server's order
  std::vector<MatchEvent> leavers;
  std::vector<MatchEvent> refusedFinishes;  // announcements the server did not relay
  std::vector<PlayerDeaths> deaths;         // survival: every player at the start
  std::vector<MatchEvent> eliminations;     // survival: in elimination order
  bool timedOut = false;
  bool decided = false;
  bool draw = false;
};

// What the client claims: the silver or the rating it computed, or its desertion.
enum class ClaimKind { Silver, Rank, Dodge };
struct MatchClaim {
  std::string matchId;
  ClaimKind kind = ClaimKind::Silver;
  std::int64_t value = 0;  // Silver: the amount; Rank: the new rating; Dodge: unused
};
struct MatchClaimAnswer {
  std::int64_t silver = 0;             // what the match paid (negative for a penalty)
  std::int64_t balance = 0;            // the silver balance after it
  std::optional<std::int32_t> rating;  // the stored rating after the match, when it changed one
};

// The wire names ("racing", "place", "silver", ...), also for logs.
std::string_view KindName(MatchKind kind);
std::string_view OutcomeName(Outcome outcome);
std::string_view ClaimName(ClaimKind kind);

nlohmann::json ToJson(const PlayerSettlement& settlement);  // one entry of "settlements"
nlohmann::json ToJson(const MatchSettlement& settlement);
nlohmann::json ToJson(const MatchRecord& record);
nlohmann::json ToJson(const MatchClaim& claim);
nlohmann::json ToJson(const MatchClaimAnswer& answer);
// Each reader returns nothing, with `error` saying what is wrong, for a body of another shape.
std::optional<PlayerSettlement> PlayerSettlementFromJson(const nlohmann::json& body, std::string& error);
std::optional<MatchSettlement> MatchSettlementFromJson(const nlohmann::json& body, std::string& error);
std::optional<MatchRecord> MatchRecordFromJson(const nlohmann::json& body, std::string& error);
std::optional<MatchClaim> MatchClaimFromJson(const nlohmann::json& body, std::string& error);
std::optional<MatchClaimAnswer> MatchClaimAnswerFromJson(const nlohmann::json& body, std::string& error);

}  // namespace common::backend_api
