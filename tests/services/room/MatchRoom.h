#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/room/FinishTimes.h"
#include "services/room/MatchReports.h"
#include "tests/services/room/RawClient.h"

namespace roomserver::testing {

// What the server reported, kept in memory.
class RecordedReports final : public MatchReports {
 public:
  void Settle(const common::backend_api::MatchSettlement& settlement) override { settlements.push_back(settlement); }
  void Record(const common::backend_api::MatchRecord& record) override { records.push_back(record); }

  std::vector<common::backend_api::MatchSettlement> settlements;
  std::vector<common::backend_api::MatchRecord> records;
};

// One settlement call as "alice place 2, bob teamWin 2 against 1, carol rankedLoss to bob", in
// the outcomes' wire names. The members' account ids are their nicknames here.
inline std::string Describe(const common::backend_api::MatchSettlement& settlement) {
  const nlohmann::json body = common::backend_api::ToJson(settlement);
  std::string text;
  for (const nlohmann::json& item : body["settlements"]) {
    if (!text.empty()) text += ", ";
    text += item["playerId"].get<std::string>() + " " + item["outcome"].get<std::string>();
    if (item.contains("rank")) text += " " + std::to_string(item["rank"].get<int>());
    if (item.contains("tied")) text += " tied " + std::to_string(item["tied"].get<int>());
    if (item.contains("winners")) {
      text +=
          " " + std::to_string(item["winners"].get<int>()) + " against " + std::to_string(item["losers"].get<int>());
    }
    if (item.contains("opponentId")) text += " against " + item["opponentId"].get<std::string>();
  }
  return text;
}

// A room of raw clients that plays matches on the in-memory server: the master loads the
// scene, announces the countdowns; members finish (survival: die and are eliminated) and
// leave. Map 1 takes at least 9.5 s.
class MatchRoomTest : public ServerTest {
 protected:
  struct Seat {
    std::string nickname;
    std::int32_t team = 0;  // written by the master in team rooms
    bool player = true;     // false: the member spectates
  };

  void SetUp() override {
    ServerTest::SetUp();
    Fresh();
  }

  // A new server, without rooms or clients, reporting to `reporter` (default: `reports`).
  void Fresh(std::shared_ptr<MatchReports> reporter = nullptr) {
    clients.clear();
    members.clear();
    deaths.clear();
    reports = std::make_shared<RecordedReports>();
    ServerConfig config;
    config.idleTimeoutMs = 600000;  // raw clients do not ping
    std::string error;
    config.finishTimes = *FinishTimes::Parse(R"({"minimumSeconds": {"Racing/1": 9.5}})", "test", error);
    config.matchReports = reporter ? std::move(reporter) : reports;
    MakeNetwork(config);
  }

  // The room "race" of `seats` in order, the first its master, with "isTeam" `team` and "map" `map`.
  void Gather(const std::vector<Seat>& seats, bool team = false, std::int32_t map = 2) {
    protocol::RoomOptionsWire options;
    options.properties = {{"isTeam", protocol::Value(team)}, {"map", protocol::Value(map)}};
    for (const Seat& seat : seats) {
      const auto account = accounts.find(seat.nickname);
      RawClient& client =
          Connect(seat.nickname, "1.0", {}, account != accounts.end() ? account->second : seat.nickname);
      if (members.empty()) {
        client.Send(protocol::CreateRoom{"race", {}, options});
      } else {
        client.Send(protocol::JoinRoom{"race", ""});
      }
      Pump();
      members.push_back({seat.nickname, &client, static_cast<std::int32_t>(members.size()) + 1, false});
      if (!seat.player)
        client.Send(protocol::SetProperties{members.back().actor, {{"isPlayer", protocol::Value(false)}}});
    }
    if (team) {
      for (std::size_t i = 0; i < seats.size(); ++i) {
        Master().Send(protocol::SetProperties{members[i].actor, {{"team", protocol::Value(seats[i].team)}}});
      }
    }
    Pump();
  }

  RawClient& Of(const std::string& nickname) { return *Find(nickname).client; }
  // The room's master: the first member still in it.
  RawClient& Master() {
    return *std::find_if(members.begin(), members.end(), [](const Member& m) { return !m.left; })->client;
  }

  void Call(RawClient& sender, const std::string& method, protocol::ValueArray args = {}) {
    sender.Send(protocol::SendRpc{1, method, protocol::RpcTarget::AllViaServer, 0, std::move(args), 0});
    Pump();
  }
  void Load(const std::string& scene) {
    Master().Send(protocol::LoadScene{scene});
    Pump();
  }
  void OpenStartLine() { Call(Master(), "OnInitTimer", {protocol::Value(0)}); }
  void Finish(const std::string& nickname) { Call(Of(nickname), "OnPlayerEnd", {protocol::Value(nickname)}); }
  void Leave(const std::string& nickname) {
    Find(nickname).left = true;
    Of(nickname).Send(protocol::LeaveRoom{});
    Pump();
  }
  // The master's time-out when the play clock has run out (it may come no sooner).
  void TimeOut() {
    Net().Advance(181'000, 1000);
    Call(Master(), "TimeOut");
  }
  // Survival: `writer` (default: the member itself) writes `properties` of `nickname`.
  void Write(const std::string& nickname, protocol::ValueMap properties, const std::string& writer = "") {
    Of(writer.empty() ? nickname : writer).Send(protocol::SetProperties{Find(nickname).actor, std::move(properties)});
    Pump();
  }
  // Survival: `nickname` counts `times` deaths of its own, one write each.
  void Die(const std::string& nickname, int times) {
    for (int i = 0; i < times; ++i) Write(nickname, {{"death", protocol::Value(++deaths[nickname])}});
  }
  // Runs "finish NAME", "leave NAME", "timeout", and in survival "die NAME COUNT" and "end NAME"
  // (the elimination).
  void Step(const std::string& step) {
    if (step == "timeout") return TimeOut();
    std::string name = step.substr(step.find(' ') + 1);
    if (step.starts_with("finish ")) return Finish(name);
    if (step.starts_with("leave ")) return Leave(name);
    if (step.starts_with("end ")) return Write(name, {{"end", protocol::Value(true)}});
    if (step.starts_with("die ")) {
      const std::size_t space = name.find(' ');
      return Die(name.substr(0, space), std::stoi(name.substr(space + 1)));
    }
    ADD_FAILURE() << "no such step: " << step;
  }

  std::vector<std::string> Settled() const {
    std::vector<std::string> calls;
    for (const auto& settlement : reports->settlements) calls.push_back(Describe(settlement));
    return calls;
  }

  // The members' account ids by nickname; a member without one has its nickname as its id.
  std::map<std::string, std::string> accounts;

  struct Member {
    std::string nickname;
    RawClient* client = nullptr;
    std::int32_t actor = 0;
    bool left = false;
  };
  Member& Find(const std::string& nickname) {
    return *std::find_if(members.begin(), members.end(), [&](const Member& m) { return m.nickname == nickname; });
  }

  std::shared_ptr<RecordedReports> reports;
  std::vector<Member> members;
  std::map<std::string, std::int32_t> deaths;  // survival: each member's "death" as written
};

}  // namespace roomserver::testing
