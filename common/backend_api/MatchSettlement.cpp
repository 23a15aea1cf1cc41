/*
 * Converts match settlements, records, claims and claim answers to JSON and back. Writers build
 * objects directly, taking enum names from constant tables that the readers search in the other
 * direction. Each public reader runs its field reads inside Reading, where a helper that meets a
 * bad field throws, so the first fault ends the whole read and becomes the error text. No partly
 * filled value reaches the caller. The keys are spelled out in both writer and reader, so a
 * renamed field has to change in both.
 */
#include "common/backend_api/MatchSettlement.h"

#include <array>
#include <string_view>
#include <utility>

namespace common::backend_api {
namespace {

using nlohmann::json;

// These spellings are the wire format and serve both directions, so changing one breaks the
// exchange with a peer that still uses the old text.
constexpr std::array<std::pair<MatchKind, std::string_view>, 3> KINDS{{
    {MatchKind::Racing, "racing"},
    {MatchKind::Ranked, "ranked"},
    {MatchKind::Survival, "survival"},
}};
constexpr std::array<std::pair<Outcome, std::string_view>, 9> OUTCOMES{{
    {Outcome::Place, "place"},
    {Outcome::TeamWin, "teamWin"},
    {Outcome::TeamLoss, "teamLoss"},
    {Outcome::TeamDraw, "teamDraw"},
    {Outcome::Draw, "draw"},
    {Outcome::Deserted, "deserted"},
    {Outcome::RankedWin, "rankedWin"},
    {Outcome::RankedLoss, "rankedLoss"},
    {Outcome::Nothing, "nothing"},
}};
constexpr std::array<std::pair<ClaimKind, std::string_view>, 3> CLAIMS{{
    {ClaimKind::Silver, "silver"},
    {ClaimKind::Rank, "rank"},
    {ClaimKind::Dodge, "dodge"},
}};

template <typename E, std::size_t N>
std::string_view NameOf(const std::array<std::pair<E, std::string_view>, N>& names, E value) {
  for (const auto& [e, name] : names) {
    if (e == value) return name;
  }
  // A value without a row gives an empty name, which ValueOf refuses when it is read back, so a
  // new enumerator needs its table row first.
  return {};
}

// Reading throws BadShape with the field's name; the public readers turn it into `error`.
struct BadShape {
  std::string what;
};

template <typename E, std::size_t N>
E ValueOf(const std::array<std::pair<E, std::string_view>, N>& names, const json& body, const char* field) {
  // A missing or non-text field becomes an empty string, which equals no name in the tables, so it
  // ends in the same refusal as an unknown name. The contains test has to come first because
  // operator[] on a const json must not be given an absent key.
  const auto name = body.contains(field) && body[field].is_string() ? body[field].get<std::string>() : std::string();
  for (const auto& [e, n] : names) {
    if (n == name) return e;
  }
  throw BadShape{std::string(field) + " is not one of the known names"};
}

// `required` excuses absence alone: a field that is present with another type, null included, is
// refused even when it is optional.
std::string Text(const json& body, const char* field, bool required = true) {
  if (!body.contains(field)) {
    if (required) throw BadShape{std::string(field) + " is missing"};
    return {};
  }
  if (!body[field].is_string()) throw BadShape{std::string(field) + " is not text"};
  return body[field].get<std::string>();
}

std::int64_t Integer(const json& body, const char* field, bool required = true) {
  if (!body.contains(field)) {
    if (required) throw BadShape{std::string(field) + " is missing"};
    return 0;
  }
  // Signed and unsigned whole numbers pass, while a number parsed as floating point, such as 5.0,
  // is refused rather than converted.
  if (!body[field].is_number_integer()) throw BadShape{std::string(field) + " is not an integer"};
  // An unsigned number past the signed range would wrap around.
  if (body[field].is_number_unsigned() && body[field].get<std::uint64_t>() > INT64_MAX) {
    throw BadShape{std::string(field) + " is out of range"};
  }
  return body[field].get<std::int64_t>();
}

// Narrows through Integer so that a large value is refused instead of cut off: 2147483648 fits 64
// bits but is one past INT32_MAX.
std::int32_t Int32(const json& body, const char* field, bool required = true) {
  const auto value = Integer(body, field, required);
  if (value < INT32_MIN || value > INT32_MAX) throw BadShape{std::string(field) + " is out of range"};
  return static_cast<std::int32_t>(value);
}

bool Flag(const json& body, const char* field) {
  if (!body.contains(field)) return false;
  if (!body[field].is_boolean()) throw BadShape{std::string(field) + " is not true or false"};
  return body[field].get<bool>();
}

// Returns a reference, into `body` when the field is there, so the body must outlive its use. The
// empty list is static because an absent field still needs something that lives on after the
// return.
const json& List(const json& body, const char* field) {
  static const json empty = json::array();
  if (!body.contains(field)) return empty;
  if (!body[field].is_array()) throw BadShape{std::string(field) + " is not a list"};
  return body[field];
}

void RequireObject(const json& body, const char* what) {
  if (!body.is_object()) throw BadShape{std::string(what) + " is not an object"};
}

json PlayersJson(const std::vector<MatchPlayer>& players) {
  json list = json::array();
  for (const auto& p : players) list.push_back({{"playerId", p.playerId}, {"nickname", p.nickname}, {"team", p.team}});
  return list;
}

std::vector<MatchPlayer> PlayersFrom(const json& body) {
  std::vector<MatchPlayer> players;
  for (const auto& p : List(body, "players")) {
    RequireObject(p, "a player");
    players.push_back({Text(p, "playerId"), Text(p, "nickname"), Int32(p, "team")});
  }
  return players;
}

json EventsJson(const std::vector<MatchEvent>& events) {
  json list = json::array();
  for (const auto& e : events) list.push_back({{"nickname", e.nickname}, {"atSeconds", e.atSeconds}});
  return list;
}

std::vector<MatchEvent> EventsFrom(const json& body, const char* field) {
  std::vector<MatchEvent> events;
  for (const auto& e : List(body, field)) {
    RequireObject(e, field);
    // Whole numbers are accepted as well as fractions, so 12 becomes 12.0, and negative times
    // pass, as they mark events before the start line opened.
    if (!e.contains("atSeconds") || !e["atSeconds"].is_number()) throw BadShape{"atSeconds is not a number"};
    events.push_back({Text(e, "nickname"), e["atSeconds"].get<double>()});
  }
  return events;
}

PlayerSettlement PlayerSettlementFrom(const json& s) {
  RequireObject(s, "a settlement");
  PlayerSettlement settlement;
  settlement.playerId = Text(s, "playerId");
  settlement.outcome = ValueOf(OUTCOMES, s, "outcome");
  settlement.rank = Int32(s, "rank", false);
  // An absent tie count means the place is not shared, hence 1 and not the 0 that Int32 gives for
  // an absent optional field. ToJson leaves the key out in that case.
  settlement.tied = s.contains("tied") ? Int32(s, "tied") : 1;
  settlement.winners = Int32(s, "winners", false);
  settlement.losers = Int32(s, "losers", false);
  settlement.opponentId = Text(s, "opponentId", false);
  return settlement;
}

json DeathsJson(const std::vector<PlayerDeaths>& deaths) {
  json list = json::array();
  for (const auto& d : deaths) list.push_back({{"nickname", d.nickname}, {"count", d.count}});
  return list;
}

std::vector<PlayerDeaths> DeathsFrom(const json& body) {
  std::vector<PlayerDeaths> deaths;
  for (const auto& d : List(body, "deaths")) {
    RequireObject(d, "deaths");
    deaths.push_back({Text(d, "nickname"), Int32(d, "count")});
  }
  return deaths;
}

// Runs `read` once the body is known to be an object, and turns both exception types into an empty
// optional with `error` set. On success `error` keeps its earlier content, so callers have to
// judge by the optional. Exceptions of other types, such as a failed allocation, pass through.
template <typename T, typename Read>
std::optional<T> Reading(const json& body, std::string& error, Read read) {
  try {
    RequireObject(body, "the body");
    return read();
  } catch (const BadShape& bad) {
    error = bad.what;
  } catch (const json::exception& e) {
    error = e.what();
  }
  return std::nullopt;
}

}  // namespace

std::string_view KindName(MatchKind kind) { return NameOf(KINDS, kind); }
std::string_view OutcomeName(Outcome outcome) { return NameOf(OUTCOMES, outcome); }
std::string_view ClaimName(ClaimKind kind) { return NameOf(CLAIMS, kind); }

json ToJson(const PlayerSettlement& s) {
  json item{{"playerId", s.playerId}, {"outcome", OutcomeName(s.outcome)}};
  if (s.outcome == Outcome::Place) item["rank"] = s.rank;
  // With rank 3 and tied 2 the player shares places 2 and 3, and both numbers are written; an
  // unshared place carries its rank alone.
  if (s.outcome == Outcome::Place && s.tied > 1) item["tied"] = s.tied;
  if (s.outcome == Outcome::TeamWin) {
    item["winners"] = s.winners;
    item["losers"] = s.losers;
  }
  if (!s.opponentId.empty()) item["opponentId"] = s.opponentId;
  return item;
}

json ToJson(const MatchSettlement& settlement) {
  json list = json::array();
  for (const auto& s : settlement.settlements) list.push_back(ToJson(s));
  return {{"matchId", settlement.matchId},
          {"kind", NameOf(KINDS, settlement.kind)},
          {"players", PlayersJson(settlement.players)},
          {"settlements", std::move(list)}};
}

json ToJson(const MatchRecord& record) {
  return {{"matchId", record.matchId},
          {"room", record.room},
          {"kind", NameOf(KINDS, record.kind)},
          {"team", record.team},
          {"map", record.map},
          {"players", PlayersJson(record.players)},
          {"finishes", EventsJson(record.finishes)},
          {"leavers", EventsJson(record.leavers)},
          {"refusedFinishes", EventsJson(record.refusedFinishes)},
          {"deaths", DeathsJson(record.deaths)},
          {"eliminations", EventsJson(record.eliminations)},
          {"timedOut", record.timedOut},
          {"decided", record.decided},
          {"draw", record.draw}};
}

json ToJson(const MatchClaim& claim) {
  return {{"matchId", claim.matchId}, {"kind", NameOf(CLAIMS, claim.kind)}, {"value", claim.value}};
}

json ToJson(const MatchClaimAnswer& answer) {
  json body{{"silver", answer.silver}, {"balance", answer.balance}};
  // The key is left out when there is no rating, not written as null, because the reader expects
  // an integer under a present key and would refuse null.
  if (answer.rating) body["rating"] = *answer.rating;
  return body;
}

std::optional<MatchSettlement> MatchSettlementFromJson(const json& body, std::string& error) {
  return Reading<MatchSettlement>(body, error, [&] {
    // Braced initialisers are evaluated left to right, so with several bad fields the error names
    // the first in the order matchId, kind, players.
    MatchSettlement settlement{Text(body, "matchId"), ValueOf(KINDS, body, "kind"), PlayersFrom(body), {}};
    for (const auto& s : List(body, "settlements")) settlement.settlements.push_back(PlayerSettlementFrom(s));
    return settlement;
  });
}

std::optional<PlayerSettlement> PlayerSettlementFromJson(const json& body, std::string& error) {
  return Reading<PlayerSettlement>(body, error, [&] { return PlayerSettlementFrom(body); });
}

// Lists and flags may be absent and then read as empty or false, but matchId, room, kind and map
// must be present.
std::optional<MatchRecord> MatchRecordFromJson(const json& body, std::string& error) {
  return Reading<MatchRecord>(body, error, [&] {
    MatchRecord record;
    record.matchId = Text(body, "matchId");
    record.room = Text(body, "room");
    record.kind = ValueOf(KINDS, body, "kind");
    record.team = Flag(body, "team");
    record.map = Int32(body, "map");
    record.players = PlayersFrom(body);
    record.finishes = EventsFrom(body, "finishes");
    record.leavers = EventsFrom(body, "leavers");
    record.refusedFinishes = EventsFrom(body, "refusedFinishes");
    record.deaths = DeathsFrom(body);
    record.eliminations = EventsFrom(body, "eliminations");
    record.timedOut = Flag(body, "timedOut");
    record.decided = Flag(body, "decided");
    record.draw = Flag(body, "draw");
    return record;
  });
}

std::optional<MatchClaim> MatchClaimFromJson(const json& body, std::string& error) {
  return Reading<MatchClaim>(body, error, [&] {
    // `value` may be absent and then reads as 0; a Dodge claim does not use it.
    return MatchClaim{Text(body, "matchId"), ValueOf(CLAIMS, body, "kind"), Integer(body, "value", false)};
  });
}

std::optional<MatchClaimAnswer> MatchClaimAnswerFromJson(const json& body, std::string& error) {
  return Reading<MatchClaimAnswer>(body, error, [&] {
    MatchClaimAnswer answer{Integer(body, "silver"), Integer(body, "balance"), std::nullopt};
    if (body.contains("rating")) answer.rating = Int32(body, "rating");
    return answer;
  });
}

}  // namespace common::backend_api
