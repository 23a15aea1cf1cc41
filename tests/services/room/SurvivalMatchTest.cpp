// The room server's survival match: what each death, elimination, departure and the clock's
// end settle, the writes of "death" and "end" it refuses, and the record with each player's
// deaths and the eliminations. Raw protocol over the in-memory network.

#include <gtest/gtest.h>

#include "tests/services/room/MatchRoom.h"

namespace roomserver::testing {
namespace {

using protocol::ErrorCode;
using protocol::Value;

using SurvivalMatchTest = MatchRoomTest;

// Each case plays in a room of its own: the seats are gathered, the scene loads, the start line
// opens, and the step strings run in order. The lines Settled() gives are then compared whole with
// `settled`, so a missing, extra or reordered line fails the case.
TEST_F(SurvivalMatchTest, EachMomentSettlesWhatTheClientsPay) {
  struct Case {
    const char* what;
    bool team;
    std::vector<Seat> seats;
    std::vector<std::string> steps;  // after the scene's load and the start line's opening
    std::vector<std::string> settled;
  };
  // Without a second value a seat keeps the default side; the team cases give 0 or 1 to say who
  // plays together.
  const std::vector<Seat> two{{"alice"}, {"bob"}};
  const std::vector<Seat> three{{"alice"}, {"bob"}, {"carol"}};
  const std::vector<Seat> four{{"a"}, {"b"}, {"c"}, {"d"}};
  const std::vector<Seat> twoAgainstTwo{{"alice", 0}, {"bob", 1}, {"carol", 0}, {"dave", 1}};
  // Tied players carry the last of the places they share: two tied for places 1 and 2 both show
  // "place 2 tied 2", and the next player is place 3. Eliminations fill the places from the
  // bottom: of four, the first one out is place 4 and the second place 3, whatever the survivors'
  // deaths. In the team case alice's 8 and carol's 7 make the 15 deaths that lose it for side 0,
  // while side 1 stands at 3.
  const Case cases[] = {
      {"the second elimination of three ends it; the survivor is first",
       false,
       three,
       {"die alice 10", "end alice", "die bob 3", "die carol 10", "end carol"},
       {"alice place 3, bob place 1, carol place 2"}},
      {"two tied with the fewest deaths of four share the first two places",
       false,
       four,
       {"die a 2", "die b 2", "die c 5", "die d 7", "timeout"},
       {"a place 2 tied 2, b place 2 tied 2, c place 3, d place 4"}},
      {"three tied of three share every place",
       false,
       three,
       {"die alice 1", "die bob 1", "die carol 1", "timeout"},
       {"alice place 3 tied 3, bob place 3 tied 3, carol place 3 tied 3"}},
      {"a lone player plays until the clock", false, {{"alice"}}, {"die alice 12", "timeout"}, {"alice place 1"}},
      {"a team's fifteenth death ends it",
       true,
       twoAgainstTwo,
       {"die alice 8", "die bob 3", "die carol 7"},
       {"alice teamLoss, bob teamWin 2 against 2, carol teamLoss, dave teamWin 2 against 2"}},
      {"equal team deaths at the clock are a team draw",
       true,
       {{"alice", 0}, {"bob", 1}},
       {"die alice 4", "die bob 4", "timeout"},
       {"alice teamDraw, bob teamDraw"}},
      {"an eliminated leaver is paid the place his elimination gave him",
       false,
       four,
       {"die a 10", "end a", "leave a", "die b 10", "end b", "leave b", "die d 1", "timeout"},
       {"a place 4", "b place 3", "c place 1, d place 2"}},
      {"a deserter pays, and the match goes on without him",
       false,
       three,
       {"die bob 2", "leave bob", "die alice 10", "end alice"},
       {"bob deserted", "alice place 2, carol place 1"}},
      {"one player left with nobody eliminated is a draw", false, two, {"leave bob"}, {"bob deserted, alice draw"}},
      {"a side gone is a draw", true, {{"alice", 0}, {"bob", 1}}, {"leave bob"}, {"bob deserted, alice draw"}},
      {"leaving after the decision costs nothing",
       false,
       two,
       {"die bob 10", "end bob", "leave alice", "leave bob"},
       {"alice place 1, bob place 2"}},
  };
  for (const Case& c : cases) {
    // Without a fresh start, the settlements and log lines of the case before would count towards
    // this one.
    Fresh();
    Gather(c.seats, c.team);
    Load("SurvivalNormalScene");
    OpenStartLine();
    for (const std::string& step : c.steps) Step(step);
    // A refused step would leave the match in another state than the case describes, so it is
    // reported here before the settlement is compared. The last log line is shown for the reason;
    // back() may not be called on an empty log.
    EXPECT_EQ(LinesContaining(" refused ("), 0u) << c.what << ": " << (log.empty() ? "" : log.back());
    EXPECT_EQ(Settled(), c.settled) << c.what;
    for (const auto& settlement : reports->settlements) {
      EXPECT_EQ(settlement.kind, common::backend_api::MatchKind::Survival) << c.what;
      // The settlement lists everybody seated, also when it comes from one player's departure: the
      // three settlements of the "eliminated leaver" case hold four players each.
      EXPECT_EQ(settlement.players.size(), c.seats.size()) << c.what;
    }
  }
}

// Deaths only add one and eliminations come at the tenth death of a solo player, written by the
// member itself or by the master for a player whose ninja the room runs; the start and close
// reset is taken outside play. Each refusal is answered, logged once and reaches nobody else.
TEST_F(SurvivalMatchTest, ForgedDeathsAndEliminationsAreRefused) {
  // One property write: `writer` sends it and `member` is the player whose properties it changes.
  // The two differ where somebody writes for another.
  struct Case {
    const char* what;
    const char* writer;
    const char* member;
    protocol::ValueMap properties;
    const char* refusal;  // in the log line; null: relayed
  };
  // The full reset, which puts all three properties back in one update.
  const protocol::ValueMap reset{{"death", Value(0)}, {"end", Value(false)}, {"out", Value(false)}};
  const auto death = [](int count) { return protocol::ValueMap{{"death", Value(count)}}; };
  const protocol::ValueMap eliminated{{"end", Value(true)}};
  // Sends one write and checks its whole effect. The clients' inboxes and the log are emptied
  // first, so the counts below belong to this write alone. What an accepted write changed in the
  // room stays for the next case.
  const auto run = [&](const Case& c) {
    for (auto& client : clients) client->Clear();
    log.clear();
    Write(c.member, c.properties, c.writer);
    const protocol::ErrorReply* reply = Of(c.writer).Last<protocol::ErrorReply>();
    // The first member who is not the writer stands for everybody else: a relayed write shows up
    // there, a refused one must not. The iterator is used unchecked, so the room needs at least
    // two members.
    const auto other =
        std::find_if(members.begin(), members.end(), [&](const Member& m) { return m.nickname != c.writer; });
    const std::size_t relayed = other->client->All<protocol::PropertiesChanged>().size();
    if (c.refusal == nullptr) {
      // The message after the check is built only when the check fails, and then `reply` is not
      // null, so reading its text here is fine.
      EXPECT_EQ(reply, nullptr) << c.what << ": " << reply->message;
      EXPECT_EQ(relayed, 1u) << c.what;
      return;
    }
    // A failed ASSERT leaves only this lambda, so the cases after it still run.
    ASSERT_NE(reply, nullptr) << c.what;
    EXPECT_EQ(reply->code, ErrorCode::OperationDenied) << c.what;
    EXPECT_EQ(relayed, 0u) << c.what << ": relayed";
    // The log must hold one refusal, and the next check ties that line to the expected reason; a
    // write refused for another reason fails the case.
    ASSERT_EQ(LinesContaining(" refused ("), 1u) << c.what;
    EXPECT_EQ(LinesContaining(c.refusal), 1u) << c.what << "\n" << (log.empty() ? "" : log.back());
  };

  // Dave's third value makes him the spectator of the cases below. Alice, gathered first, is the
  // one who writes as master.
  Gather({{"alice"}, {"bob"}, {"carol"}, {"dave", 0, false}});
  // Bob enters the match with 4 deaths, so his reset before the start really changes something,
  // and the first death in play can be 1.
  Write("bob", death(4));  // left from an earlier match
  Load("SurvivalNormalScene");
  const Case beforeStart[] = {
      {"the scene's reset", "bob", "bob", reset, nullptr},
      {"a spectator's reset", "dave", "dave", reset, nullptr},
      {"a spectator's death", "dave", "dave", death(1), "'dave' from 0 to 1 in match "},
  };
  // These run before the start line opens, while a reset is still taken.
  for (const Case& c : beforeStart) run(c);
  OpenStartLine();
  // The order matters. The first case brings bob to 1 death and the refused ones must leave him
  // there, which is why the later refusals read "from 1 to 3", "from 1 to 1", "from 1 to 0" and
  // "with 1 deaths".
  const Case cases[] = {
      {"a death", "bob", "bob", death(1), nullptr},
      {"two deaths at once", "bob", "bob", death(3), "\"death\" of 'bob' from 1 to 3 in match "},
      {"the same count again", "bob", "bob", death(1), "\"death\" of 'bob' from 1 to 1 in match "},
      {"a reset during play", "bob", "bob", death(0), "from 1 to 0 in match "},
      {"a count that is no number", "bob", "bob", {{"death", Value("2")}}, "\"death\" holds an int"},
      {"another member's death by a member", "carol", "bob", death(2),
       "only the master client writes another member's properties"},
      {"another member's death by the master while the room does not run his ninja", "alice", "bob", death(2),
       "\"death\" of 'bob' in match "},
      {"an elimination at 1 death", "bob", "bob", eliminated, "\"end\" true of 'bob' with 1 deaths"},
  };
  for (const Case& c : cases) run(c);

  // Bob's application goes to the background: the room runs his ninja, and the master counts.
  Of("bob").Send(protocol::Instantiate{
      200001, "Ninja", {}, 0, 0, false, protocol::OwnershipMode::Fixed, {Value("bob"), Value("red")}});
  // Until this transfer a death of bob's written by alice is refused, as the case above shows;
  // after it the same kind of write is taken.
  Of("bob").Send(protocol::TransferOwnership{200001, 0});
  Pump();
  // The accepted death above was written directly, so the fixture's own count is set to match. The
  // eight rounds then write 2, 3 and so on up to 9, one more each time.
  deaths["bob"] = 1;
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    run({"the master counts a death of the room's ninja", "alice", "bob", death(++deaths["bob"]), nullptr});
  }
  // Bob starts these with 9 deaths. The second case sends the tenth death and the elimination
  // together, so the elimination has to be judged by the count in the same update and not by the
  // stored 9. The last two need that elimination to stand already.
  const Case atNine[] = {
      {"an elimination at 9 deaths", "bob", "bob", eliminated, "with 9 deaths in match"},
      {"the tenth death and the elimination in one update",
       "alice",
       "bob",
       {{"death", Value(10)}, {"end", Value(true)}},
       nullptr},
      {"a second elimination", "bob", "bob", eliminated, "eliminated already"},
      {"an elimination undone during play", "bob", "bob", {{"end", Value(false)}}, "an elimination stands"},
  };
  for (const Case& c : atNine) run(c);
  EXPECT_TRUE(reports->settlements.empty()) << "one elimination of three decides nothing";

  // No player of a team room is eliminated.
  Fresh();
  Gather({{"alice", 0}, {"bob", 1}}, true);
  Load("SurvivalNormalScene");
  OpenStartLine();
  // With ten deaths bob has what a solo player needs for elimination, so the refusal can only come
  // from the room being a team room. Ten is also short of the fifteen that would end the team
  // match first.
  Die("bob", 10);
  run({"an elimination in a team room", "bob", "bob", eliminated, "nobody is eliminated in a team room"});
}

// The record goes out once, at the room's return to the waiting room, with every starter's
// deaths and the eliminations in order; the close reset after the decision is taken.
TEST_F(SurvivalMatchTest, TheRecordHoldsTheDeathsAndTheEliminations) {
  Gather({{"alice"}, {"bob"}, {"carol"}}, false, 1);
  Load("SurvivalNormalScene");
  OpenStartLine();
  // The clock moves before the deaths: carol goes out at 20 seconds, and the 5 more below put bob
  // at 25, the two times checked in the record.
  Net().Advance(20'000, 1000);
  Step("die carol 10");
  Step("end carol");
  Step("die alice 2");
  Net().Advance(5'000, 1000);
  Step("die bob 10");
  Step("end bob");
  // Carol went out first of three and takes place 3, bob place 2, and alice is the survivor. This
  // decides the match, so the reset that follows comes outside play.
  EXPECT_EQ(Settled(), std::vector<std::string>{"alice place 1, bob place 2, carol place 3"});
  Write("bob", {{"death", Value(0)}, {"end", Value(false)}, {"out", Value(false)}});
  EXPECT_EQ(LinesContaining(" refused ("), 0u) << "the reset after the decision";
  // The decision alone sends no record; it takes the load of the waiting room below.
  EXPECT_TRUE(reports->records.empty());
  Load("RoomScene");
  // The checks from here on index into the lists, so each size is asserted first and a short list
  // stops the test instead of being read past its end.
  ASSERT_EQ(reports->records.size(), 1u);
  const common::backend_api::MatchRecord& record = reports->records[0];
  EXPECT_EQ(record.kind, common::backend_api::MatchKind::Survival);
  EXPECT_TRUE(record.decided);
  EXPECT_FALSE(record.draw);
  ASSERT_EQ(record.deaths.size(), 3u);
  // Deaths are listed in the order the players were gathered: alice, bob, carol.
  EXPECT_EQ(record.deaths[0].nickname, "alice");
  EXPECT_EQ(record.deaths[0].count, 2);
  EXPECT_EQ(record.deaths[1].count, 10) << "bob's reset after the decision leaves the match's count";
  EXPECT_EQ(record.deaths[2].count, 10);
  ASSERT_EQ(record.eliminations.size(), 2u);
  // Eliminations are listed in the order they happened, so carol comes before bob here although
  // she is after him among the deaths.
  EXPECT_EQ(record.eliminations[0].nickname, "carol");
  EXPECT_DOUBLE_EQ(record.eliminations[0].atSeconds, 20.0);
  EXPECT_EQ(record.eliminations[1].nickname, "bob");
  EXPECT_DOUBLE_EQ(record.eliminations[1].atSeconds, 25.0);
  EXPECT_EQ(LinesContaining("over, the room loaded 'RoomScene': decided, 2 eliminations, 0 leavers"), 1u);
}

}  // namespace
}  // namespace roomserver::testing
