// The matches of rooms: a match scene's load begins one (its players fixed, its id written),
// the master's countdown opens its start line, finishes (survival: deaths and eliminations)
// are checked before they are relayed, departures and the time-out are recorded, and what
// each moment settles is reported. The room's return to the waiting room, or its emptying,
// ends the match and sends its record.

#include <cstdio>
#include <random>

#include "services/room/GameRules.h"
#include "services/room/RoomServer.h"

namespace roomserver {

namespace backend_api = common::backend_api;
namespace room_keys = common::room_keys;
using protocol::ErrorCode;
using protocol::Operation;

namespace {

// A property that is absent and one that holds something other than an int both read as 0, so
// callers cannot tell them from a stored 0.
std::int32_t IntProperty(const protocol::ValueMap& properties, std::string_view key) {
  auto it = properties.find(key);
  const std::int32_t* number = it != properties.end() ? it->second.GetInt() : nullptr;
  return number != nullptr ? *number : 0;
}

// 128 random bits as 32 hexadecimal digits: unique across rooms and restarts of the server.
std::string NewMatchId() {
  // Each of the four draws gives 32 bits printed as eight digits; the zero padding keeps the id at
  // a fixed 32 characters, so a draw of 0x1f becomes "0000001f". The buffer holds those eight
  // digits and the terminator.
  std::random_device device;
  std::string id;
  for (int i = 0; i < 4; ++i) {
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
    id += part;
  }
  return id;
}

std::string_view KindName(room_keys::MatchKind kind) {
  switch (kind) {
    case room_keys::MatchKind::Racing:
      return "racing";
    case room_keys::MatchKind::Ranked:
      return "ranked";
    case room_keys::MatchKind::Survival:
      return "survival";
  }
  // Reached only by a value outside the three enumerators; the switch has no default case.
  return "racing";
}

// "'bob' place 1, 'carol' deserted" for the log, in the outcomes' wire names.
std::string Describe(const backend_api::MatchSettlement& settlement) {
  // The text is built from the JSON form rather than the struct, so the log shows the same outcome
  // names as the report.
  const nlohmann::json body = backend_api::ToJson(settlement);
  std::string text;
  for (const nlohmann::json& item : body["settlements"]) {
    const std::string id = item["playerId"].get<std::string>();
    // The id stands in for the nickname when no player of the settlement carries it.
    std::string nickname = id;
    for (const backend_api::MatchPlayer& player : settlement.players) {
      if (player.playerId == id) nickname = player.nickname;
    }
    if (!text.empty()) text += ", ";
    text += "'" + nickname + "' " + item["outcome"].get<std::string>();
    // The numbers are optional and appended only when present: rank 1 shared by two gives "'bob'
    // place 1 tied 2", and a result of three winners over two losers adds "3 against 2".
    if (item.contains("rank")) text += " " + std::to_string(item["rank"].get<int>());
    if (item.contains("tied")) text += " tied " + std::to_string(item["tied"].get<int>());
    if (item.contains("winners")) {
      text +=
          " " + std::to_string(item["winners"].get<int>()) + " against " + std::to_string(item["losers"].get<int>());
    }
  }
  return text;
}

}  // namespace

// Runs on every scene load of the room. A running match ends first, even when the same match scene
// is loaded again, so its record goes out before BeginMatch replaces it. A scene that
// FindMatchScene does not know leaves the room without a match.
void RoomServer::OnSceneLoad(Room& room, const std::string& scene, std::int32_t master) {
  if (room.match) EndMatch(room, "the room loaded '" + scene + "'");
  if (const room_keys::MatchScene* match = room_keys::FindMatchScene(scene)) BeginMatch(room, *match, master);
}

// Takes a snapshot of the room into a MatchRecord::Start, stores the match, then tells the members
// its id. The roster, map and minimum time are copied here, so later property writes do not alter
// what the match started with.
void RoomServer::BeginMatch(Room& room, const room_keys::MatchScene& scene, std::int32_t master) {
  const room_keys::MatchKind kind = scene.kind;
  MatchRecord::Start start;
  start.matchId = NewMatchId();
  start.room = room.name;
  start.kind = kind;
  start.playSeconds = scene.playSeconds;
  start.team = IsTeamRoom(room);
  start.map = IntProperty(room.properties, room_keys::MAP);
  start.mapKey = FinishTimes::MapKey(IntProperty(room.properties, room_keys::MODE), start.map);
  start.minimumSeconds = config_.finishTimes.MinimumSeconds(start.mapKey);
  for (const Member& member : room.members) {
    if (!IsPlayer(member)) continue;
    // In a team room the side comes from the member's own property, 0 if it is unset. Otherwise it
    // is the hash of the nickname, so two players share a side only if their hashes are equal.
    const std::int32_t team =
        start.team ? IntProperty(member.properties, room_keys::TEAM) : room_keys::NicknameHash(member.peer->nickname);
    start.players.push_back({member.actor, member.peer->accountId, member.peer->nickname, team});
  }
  start.beganMs = nowMs_;
  // Copied out because start is moved into the match below, while the id is still needed for the
  // property and the broadcast.
  const std::string id = start.matchId;
  ServerLog::Info("match " + id + " began in room '" + room.name + "': " + std::string(KindName(kind)) + " on " +
                  start.mapKey + " with " + std::to_string(start.players.size()) + " players, loaded by actor " +
                  std::to_string(master));
  room.match.emplace(std::move(start));
  const std::string key(room_keys::MATCH_ID);
  // The server writes the property directly, without the checks of SetProperties, so it must also
  // do the listing update and the broadcast itself.
  room.properties.insert_or_assign(key, protocol::Value(id));
  if (room.IsListed(key)) MarkChanged(room);
  // The first 0 addresses the room's properties and the second stands where a writing member's
  // actor would be. No one is excluded, so the master that loaded the scene also learns the id.
  Broadcast(room, protocol::PropertiesChanged{0, 0, {{key, protocol::Value(id)}}});
}

// The room must have a match. The record is taken with the current time, logged and handed to the
// reports, and only then is the match dropped.
void RoomServer::EndMatch(Room& room, const std::string& why) {
  const MatchRecord& match = *room.match;
  const backend_api::MatchRecord record = match.Record(nowMs_);
  // A decision takes precedence over the clock: a match that is both decided and timed out is
  // logged as decided.
  const char* outcome = record.decided    ? (record.draw ? "a draw" : "decided")
                        : record.timedOut ? "timed out"
                                          : "undecided";
  const std::string events = match.IsSurvival() ? std::to_string(record.eliminations.size()) + " eliminations, "
                                                : std::to_string(record.finishes.size()) + " finishes, ";
  ServerLog::Info("match " + match.Id() + " over, " + why + ": " + outcome + ", " + events +
                  std::to_string(record.leavers.size()) + " leavers, " + std::to_string(record.refusedFinishes.size()) +
                  " refused finishes");
  if (config_.matchReports) config_.matchReports->Record(record);
  // Must stay last, because the reference taken at the top points into this optional.
  room.match.reset();
}

// Called before a remote call is relayed; false means the call was refused here, the sender has
// been told, and the caller must not relay it. Calls with other methods, and calls in a room
// without a match, pass untouched.
bool RoomServer::RecordMatchCall(Peer& peer, const protocol::SendRpc& message) {
  Room& room = *peer.room;
  if (!room.match) return true;
  MatchRecord& match = *room.match;
  if (message.method == room_keys::ON_INIT_TIMER) {
    const std::int32_t* time = !message.args.empty() ? message.args[0].GetInt() : nullptr;
    // Only a countdown value of exactly 0 opens the start line. A call with 3, with no argument or
    // with another type changes nothing here and is still relayed.
    if (time != nullptr && *time == 0) match.OpenStartLine(nowMs_);
  } else if (message.method == room_keys::TIME_OUT || message.method == room_keys::ON_PLAYER_END) {
    // The finish is credited to the sending peer, not to anyone named in the arguments.
    MatchRecord::Verdict verdict =
        message.method == room_keys::TIME_OUT ? match.TimeOut(nowMs_) : match.Finish(peer.actor, peer.nickname, nowMs_);
    if (!verdict.refusal.empty()) {
      Refuse(peer, Operation::Rpc, ErrorCode::OperationDenied, std::move(verdict.refusal), message.viewId);
      return false;
    }
    Report(room, std::move(verdict.settlement));
  }
  return true;
}

// Decides whether one property write fits the running survival match, and explains a refusal in
// why. It records nothing: RecordMatchWrites does that once the whole message has been accepted.
// Other keys, other kinds of match and rooms without a match are not limited here.
bool RoomServer::MayWriteMatchProperty(const Room& room, const Peer& writer, const Member& target,
                                       const std::string& key, const protocol::Value& value,
                                       const protocol::ValueMap& held, std::string& why) const {
  if (!room.match || !room.match->IsSurvival() || (key != room_keys::DEATH && key != room_keys::END)) return true;
  const MatchRecord& match = *room.match;
  const std::string& nickname = target.peer->nickname;
  // SetProperties lets only the member itself or the master get this far, so a writer other than
  // the target is the master.
  if (writer.actor != target.actor && !RoomRunsNinjaOf(room, target)) {
    why = "\"" + key + "\" of '" + nickname + "' in match " + match.Id() +
          ": written by the member itself, or by the master client while the room runs its ninja";
    return false;
  }
  if (key == room_keys::DEATH) {
    // A null value, which removes the property, is judged as a count of 0; any other value that is
    // not an int is refused.
    const std::int32_t* count = value.GetInt();
    if (count == nullptr && !value.IsNull()) {
      why = "\"death\" holds an int";
      return false;
    }
    // The held map is the sender's pending copy, so an entry handled earlier in the same message
    // already counts as the previous value. An empty answer means the write is allowed.
    why = match.DeathRefusal(target.actor, nickname, IntProperty(held, room_keys::DEATH), count ? *count : 0);
    return why.empty();
  }
  const bool* eliminated = value.GetBool();
  if (eliminated == nullptr && !value.IsNull()) {
    why = "\"end\" holds a bool";
    return false;
  }
  why = match.EndRefusal(target.actor, nickname, eliminated != nullptr && *eliminated,
                         IntProperty(held, room_keys::DEATH));
  return why.empty();
}

// Feeds accepted writes into the match, after they are stored and before they are broadcast. Each
// change may settle something on its own, so each one is reported separately.
void RoomServer::RecordMatchWrites(Room& room, std::int32_t target, const protocol::ValueMap& changes) {
  if (!room.match || !room.match->IsSurvival()) return;
  for (const auto& [key, value] : changes) {
    if (key == room_keys::DEATH) {
      const std::int32_t* count = value.GetInt();
      Report(room, room.match->Death(target, count != nullptr ? *count : 0));
    } else if (key == room_keys::END) {
      const bool* eliminated = value.GetBool();
      // Only true eliminates; writing false or removing the property leaves the match as it is.
      if (eliminated != nullptr && *eliminated) Report(room, room.match->Eliminate(target, nowMs_));
    }
  }
}

// The caller must make sure the room has a match, since it is used here unchecked.
void RoomServer::RecordDeparture(Room& room, std::int32_t actor, const std::string& nickname) {
  Report(room, room.match->Leave(actor, nickname, nowMs_));
}

// An empty settlement means the event decided nothing, and is ignored. With one, the room must
// still hold its match, whose id goes into the log; without configured reports the log line is the
// only output.
void RoomServer::Report(const Room& room, std::optional<backend_api::MatchSettlement> settlement) {
  if (!settlement) return;
  ServerLog::Info("match " + room.match->Id() + " settles " + Describe(*settlement));
  if (config_.matchReports) config_.matchReports->Settle(*settlement);
}

}  // namespace roomserver
