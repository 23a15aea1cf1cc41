// The room server's record of a match: the id it writes at the start and nobody else may,
// the finishes it refuses (before the start line opened, sooner than the map's minimum, a
// second time, by someone not playing), and the record it sends once when the match is over.
// Raw protocol over the in-memory network.

#include <gtest/gtest.h>

#include "tests/services/room/MatchRoom.h"

namespace roomserver::testing {
namespace {

using protocol::ErrorCode;
using protocol::Value;

using MatchRecordTest = MatchRoomTest;

// The index in `client`'s messages of the first `M` matching `test`, or -1.
template <class M, class Test>
int IndexOf(const RawClient& client, Test test) {
  for (std::size_t i = 0; i < client.received.size(); ++i) {
    const M* typed = std::get_if<M>(&client.received[i]);
    if (typed != nullptr && test(*typed)) return static_cast<int>(i);
  }
  return -1;
}

const std::string* MatchIdIn(const protocol::PropertiesChanged& change) {
  auto it = change.properties.find("matchId");
  return change.actor == 0 && it != change.properties.end() ? it->second.GetString() : nullptr;
}

TEST_F(MatchRecordTest, EachMatchGetsAnIdOfItsOwnBeforeItsScene) {
  Gather({{"alice"}, {"bob"}});
  std::vector<std::string> ids;
  for (int match = 0; match < 2; ++match) {
    for (auto& client : clients) client->Clear();
    Load("RacingNormalScene");
    const protocol::PropertiesChanged* change = Of("bob").Last<protocol::PropertiesChanged>();
    ASSERT_NE(change, nullptr);
    ASSERT_NE(MatchIdIn(*change), nullptr);
    ids.push_back(*MatchIdIn(*change));
    const int written = IndexOf<protocol::PropertiesChanged>(Of("bob"), MatchIdIn);
    const int loaded = IndexOf<protocol::SceneChanged>(Of("bob"), [](const auto&) { return true; });
    EXPECT_GE(written, 0);
    EXPECT_LT(written, loaded) << "the id arrives before the scene";
    EXPECT_NE(IndexOf<protocol::PropertiesChanged>(Of("alice"), MatchIdIn), -1) << "the master learns it too";
    Load("RoomScene");
    EXPECT_EQ(IndexOf<protocol::PropertiesChanged>(
                  Of("bob"), [&](const auto& c) { return MatchIdIn(c) != nullptr && *MatchIdIn(c) != ids.back(); }),
              -1)
        << "the waiting room writes no id";
  }
  EXPECT_EQ(ids[0].size(), 32u);
  EXPECT_NE(ids[0], ids[1]);

  // A late joiner finds the id among the room's properties.
  RawClient& late = Connect("carol");
  late.Send(protocol::JoinRoom{"race", ""});
  Pump();
  ASSERT_NE(late.Last<protocol::JoinedRoom>(), nullptr);
  EXPECT_EQ(late.Last<protocol::JoinedRoom>()->properties.at("matchId"), Value(ids[1]));
}

TEST_F(MatchRecordTest, NoMemberWritesTheMatchId) {
  Gather({{"alice"}, {"bob"}});
  struct Case {
    const char* what;
    RawClient* sender;
    Value value;
  };
  const Case cases[] = {
      {"the master", &Of("alice"), Value("forged")},
      {"the master removing it", &Of("alice"), Value()},
      {"a member", &Of("bob"), Value("forged")},
  };
  for (const Case& c : cases) {
    c.sender->Clear();
    log.clear();
    c.sender->Send(protocol::SetProperties{0, {{"matchId", c.value}}});
    Pump();
    ASSERT_NE(c.sender->Last<protocol::ErrorReply>(), nullptr) << c.what;
    EXPECT_EQ(c.sender->Last<protocol::ErrorReply>()->code, ErrorCode::OperationDenied) << c.what;
    EXPECT_EQ(LinesContaining(" refused ("), 1u) << c.what;
  }
  RawClient& creator = Connect("carol");
  protocol::RoomOptionsWire options;
  options.properties = {{"matchId", Value("forged")}};
  creator.Send(protocol::CreateRoom{"other", {}, options});
  Pump();
  ASSERT_NE(creator.Last<protocol::ErrorReply>(), nullptr);
  EXPECT_EQ(creator.Last<protocol::ErrorReply>()->code, ErrorCode::InvalidArgument);
}

// Each refused finish is answered, logged once with who, the map and the seconds, and reaches
// nobody else; the honest finish after the map's minimum goes through.
TEST_F(MatchRecordTest, ImpossibleFinishesAreRefused) {
  Gather({{"alice"}, {"bob"}, {"carol"}, {"dave", 0, false}}, false, 1);
  Load("RacingNormalScene");
  struct Case {
    const char* what;
    const char* sender;
    const char* step;     // "countdown N" (the master's start countdown), "wait MS", or nothing
    const char* refusal;  // in the log line; null: relayed
  };
  const Case cases[] = {
      {"before the start countdown", "bob", nullptr,
       "'bob' before the start line opened, 0.00 s after the scene loaded in match"},
      {"during the start countdown", "bob", "countdown 3", "'bob' before the start line opened, "},
      {"at the start", "bob", "countdown 0", "'bob' 0.00 s after the start in match"},
      {"sooner than the map's minimum", "bob", "wait 9400", "9.40 s after the start"},
      {"after the map's minimum", "bob", "wait 200", nullptr},
      {"a second time", "bob", nullptr, "'bob', who has finished already, 9.60 s after the start in match"},
      {"by a spectator", "dave", nullptr, "'dave', who is not a player, 9.60 s after the start in match"},
  };
  for (const Case& c : cases) {
    const std::string step = c.step != nullptr ? c.step : "";
    if (step.starts_with("countdown ")) Call(Of("alice"), "OnInitTimer", {Value(std::stoi(step.substr(10)))});
    if (step.starts_with("wait ")) Net().Advance(std::stoi(step.substr(5)), 100);
    for (auto& client : clients) client->Clear();
    log.clear();
    Finish(c.sender);
    const std::size_t relayed = Of("alice").All<protocol::RpcCall>().size();
    const protocol::ErrorReply* reply = Of(c.sender).Last<protocol::ErrorReply>();
    if (c.refusal == nullptr) {
      EXPECT_EQ(reply, nullptr) << c.what << ": " << reply->message;
      EXPECT_EQ(relayed, 1u) << c.what;
      continue;
    }
    ASSERT_NE(reply, nullptr) << c.what;
    EXPECT_EQ(reply->code, ErrorCode::OperationDenied) << c.what;
    EXPECT_EQ(relayed, 0u) << c.what << ": relayed";
    ASSERT_EQ(LinesContaining(" refused ("), 1u) << c.what;
    EXPECT_EQ(LinesContaining(c.refusal), 1u) << c.what << "\n" << (log.empty() ? "" : log.back());
    EXPECT_EQ(LinesContaining(" on Racing/1"), 1u) << c.what;
  }
  EXPECT_TRUE(reports->settlements.empty()) << "one finish of three decides nothing";
  Finish("carol");
  EXPECT_EQ(Settled(), std::vector<std::string>{"alice place 3, bob place 1, carol place 2"});
}

// The master's time-out ends a race only when the play clock can have run out: sooner, it would
// pay every player still running by place.
TEST_F(MatchRecordTest, AnEarlyTimeOutIsRefused) {
  Gather({{"alice"}, {"bob"}}, false, 1);
  Load("RacingNormalScene");
  const auto refusedNow = [&](const char* what, const char* refusal) {
    for (auto& client : clients) client->Clear();
    log.clear();
    Call(Of("alice"), "TimeOut");
    const protocol::ErrorReply* reply = Of("alice").Last<protocol::ErrorReply>();
    ASSERT_NE(reply, nullptr) << what;
    EXPECT_EQ(reply->code, ErrorCode::OperationDenied) << what;
    EXPECT_TRUE(Of("bob").All<protocol::RpcCall>().empty()) << what << ": relayed";
    EXPECT_EQ(LinesContaining(refusal), 1u) << what;
  };
  refusedNow("before the start line", "TimeOut before the start line opened in match");
  OpenStartLine();
  Net().Advance(179'000, 1000);
  refusedNow("before the clock ran out", "TimeOut 179.00 s after the start in match");
  EXPECT_TRUE(reports->settlements.empty());
  Net().Advance(2'000, 1000);
  Call(Of("alice"), "TimeOut");
  EXPECT_EQ(Of("bob").All<protocol::RpcCall>().size(), 1u);
  EXPECT_EQ(Settled(), std::vector<std::string>{"alice place 1, bob place 1"});
}

// The record goes out once, when the match is over: the room's return to the waiting room
// after the decision, or its emptying; a new match scene ends the one before.
TEST_F(MatchRecordTest, TheRecordIsSentOnceWhenTheMatchIsOver) {
  Gather({{"alice"}, {"bob"}, {"carol"}, {"dave", 0, false}}, false, 1);
  Load("RacingNormalScene");
  const std::string id = *MatchIdIn(*Of("bob").Last<protocol::PropertiesChanged>());
  Finish("bob");  // before the start: refused
  Net().Advance(2000, 100);
  OpenStartLine();
  Net().Advance(10000, 100);
  Finish("carol");
  Leave("dave");
  Net().Advance(500, 100);
  Finish("bob");
  EXPECT_TRUE(reports->records.empty()) << "not over before the room goes back";
  Load("RoomScene");
  ASSERT_EQ(reports->records.size(), 1u);
  const common::backend_api::MatchRecord& record = reports->records[0];
  EXPECT_EQ(record.room, "race");
  EXPECT_EQ(record.kind, common::backend_api::MatchKind::Racing);
  EXPECT_EQ(record.map, 1);
  EXPECT_FALSE(record.team);
  ASSERT_EQ(record.players.size(), 3u);
  EXPECT_EQ(record.players[2].playerId, "carol");
  ASSERT_EQ(record.finishes.size(), 2u);
  EXPECT_EQ(record.finishes[0].nickname, "carol");
  EXPECT_DOUBLE_EQ(record.finishes[0].atSeconds, 10.0);
  EXPECT_DOUBLE_EQ(record.finishes[1].atSeconds, 10.5);
  ASSERT_EQ(record.leavers.size(), 1u);
  EXPECT_EQ(record.leavers[0].nickname, "dave");
  ASSERT_EQ(record.refusedFinishes.size(), 1u);
  EXPECT_DOUBLE_EQ(record.refusedFinishes[0].atSeconds, -2.0);
  EXPECT_TRUE(record.decided);
  EXPECT_FALSE(record.draw);
  EXPECT_FALSE(record.timedOut);
  EXPECT_EQ(record.matchId, id);
  for (const char* name : {"alice", "bob", "carol"}) Leave(name);
  EXPECT_EQ(reports->records.size(), 1u) << "the waiting room holds no match";

  // Over with the room's emptying, timed out; and a new match scene ends the one before.
  Fresh();
  Gather({{"alice"}, {"bob"}});
  Load("RacingNormalScene");
  OpenStartLine();
  TimeOut();
  Load("RacingNormalScene");
  ASSERT_EQ(reports->records.size(), 1u);
  EXPECT_TRUE(reports->records[0].timedOut);
  EXPECT_FALSE(reports->records[0].decided);
  Leave("alice");
  Leave("bob");
  ASSERT_EQ(reports->records.size(), 2u);
  EXPECT_NE(reports->records[1].matchId, reports->records[0].matchId);
  EXPECT_EQ(reports->records[1].leavers.size(), 2u);
}

// The server's stop ends the matches still running; their records go out as they stand.
TEST_F(MatchRecordTest, StoppingTheServerSendsTheRunningMatches) {
  Gather({{"alice"}, {"bob"}});
  Load("RacingRankScene");
  Net().Server().Shutdown();
  ASSERT_EQ(reports->records.size(), 1u);
  EXPECT_EQ(reports->records[0].kind, common::backend_api::MatchKind::Ranked);
  EXPECT_FALSE(reports->records[0].decided);
  EXPECT_TRUE(reports->settlements.empty());
}

TEST(FinishTimesTest, ADamagedFileSaysWhereItIsDamaged) {
  struct Case {
    const char* text;
    const char* error;  // null: accepted
  };
  const Case cases[] = {
      {R"({"minimumSeconds": {"Racing/1": 9.5, "Racing/2": 12}})", nullptr},
      {R"({"minimumSeconds": {}})", nullptr},
      {R"({"minimumSeconds": {"Racing/1": 9.5,}})", "times.json: is not JSON"},
      {R"({"minimum": {}})", "times.json: \"minimumSeconds\" must be an object"},
      {R"({"minimumSeconds": [9.5]})", "times.json: \"minimumSeconds\" must be an object"},
      {R"({"minimumSeconds": {"Racing/3": "9.5"}})", "\"Racing/3\" must be a number of seconds"},
      {R"({"minimumSeconds": {"Racing/4": -1}})", "\"Racing/4\" must be a number of seconds"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto times = FinishTimes::Parse(c.text, "times.json", error);
    EXPECT_EQ(times.has_value(), c.error == nullptr) << c.text;
    if (c.error != nullptr) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
  std::string error;
  const auto times = FinishTimes::Parse(cases[0].text, "times.json", error);
  ASSERT_TRUE(times.has_value());
  EXPECT_EQ(times->MinimumSeconds(FinishTimes::MapKey(0, 2)), 12.0);
  EXPECT_EQ(times->MinimumSeconds(FinishTimes::MapKey(0, 3)), std::nullopt);
  EXPECT_EQ(times->MinimumSeconds(FinishTimes::MapKey(1, 1)), std::nullopt) << "Survival/1";
  EXPECT_FALSE(FinishTimes::Load("/nonexistent/times.json", error).has_value());
  EXPECT_NE(error.find("/nonexistent/times.json: the finish times file cannot be read"), std::string::npos) << error;
}

}  // namespace
}  // namespace roomserver::testing
