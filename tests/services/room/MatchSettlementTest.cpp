// What each moment of a match settles, as the room server decides it from the announcements it
// relays and the departures it sees: places, sides, draws, desertions, the time-out and the
// ranked pair. One row per match; each settlement call is one string. Raw protocol over the
// in-memory network.

#include <gtest/gtest.h>

#include "tests/services/room/MatchRoom.h"

namespace roomserver::testing {
namespace {

using MatchSettlementTest = MatchRoomTest;

// The rows are independent: each one plays on a server of its own, so a row can be added, moved or
// removed without touching the others.
TEST_F(MatchSettlementTest, EachMomentSettlesWhatTheClientsPay) {
  struct Case {
    const char* what;
    const char* scene;
    bool team;
    // The first seat creates the room and is its master, who loads the scene, opens the start line
    // and calls the time-out. Once he has left, Master() picks the next member still in the room,
    // so a "timeout" step needs somebody left.
    std::vector<Seat> seats;
    std::vector<std::string> steps;  // after the scene's load and the start line's opening
    // In the order the calls were made. A departure that does not decide the match gets a call of
    // its own, as "carol deserted" does; one that decides it shares the call, as in "bob deserted,
    // alice draw".
    std::vector<std::string> settled;
  };
  const std::vector<Seat> two{{"alice"}, {"bob"}};
  const std::vector<Seat> three{{"alice"}, {"bob"}, {"carol"}};
  const std::vector<Seat> four{{"a"}, {"b"}, {"c"}, {"d"}};
  // The numbers after the names are teams; Gather has the master write them only when the row's
  // team flag is true.
  const std::vector<Seat> oneAgainstTwo{{"alice", 0}, {"bob", 1}, {"carol", 1}};
  // A race ends when one player is still running, and he takes the last place: after carol and
  // alice finish, bob is third of three. At the time-out everyone still running shares the next
  // place, so one finish gives place 1 and the other two both place 2. A spectator's departure
  // moves the end forward: with three players and dave gone, bob's finish alone settles the race,
  // and alice and carol share place 2.
  const Case cases[] = {
      {"a race of two ends at the first finish",
       "RacingNormalScene",
       false,
       two,
       {"finish bob"},
       {"alice place 2, bob place 1"}},
      {"a race of three ends at the second finish",
       "RacingNormalScene",
       false,
       three,
       {"finish carol", "finish alice"},
       {"alice place 2, bob place 3, carol place 1"}},
      {"a race of four ends at the third finish",
       "RacingNormalScene",
       false,
       four,
       {"finish d", "finish c", "finish b"},
       {"a place 4, b place 3, c place 2, d place 1"}},
      {"the single player of a team wins",
       "RacingNormalScene",
       true,
       oneAgainstTwo,
       {"finish alice"},
       {"alice teamWin 1 against 2, bob teamLoss, carol teamLoss"}},
      {"the pair of a team wins",
       "RacingNormalScene",
       true,
       oneAgainstTwo,
       {"finish carol", "finish alice"},
       {"alice teamLoss, bob teamWin 2 against 1, carol teamWin 2 against 1"}},
      {"a finisher leaving before the decision is settled once, by his place",
       "RacingNormalScene",
       false,
       three,
       {"finish bob", "leave bob", "finish carol"},
       {"bob place 1", "alice place 3, carol place 2"}},
      {"a deserter pays, and the race goes on without him",
       "RacingNormalScene",
       false,
       three,
       {"leave carol", "finish bob"},
       {"carol deserted", "alice place 2, bob place 1"}},
      {"the deserter of a race of two leaves a draw",
       "RacingNormalScene",
       false,
       two,
       {"leave bob"},
       {"bob deserted, alice draw"}},
      {"a team left without players ends in a draw",
       "RacingNormalScene",
       true,
       {{"alice", 0}, {"bob", 1}},
       {"leave bob"},
       {"bob deserted, alice draw"}},
      {"the clock runs out with nobody finished",
       "RacingNormalScene",
       false,
       four,
       {"timeout", "leave a"},
       {"a place 1, b place 1, c place 1, d place 1"}},
      {"the clock runs out after one finish",
       "RacingNormalScene",
       false,
       three,
       {"finish bob", "timeout"},
       {"alice place 2, bob place 1, carol place 2"}},
      {"the clock runs out after the decision",
       "RacingNormalScene",
       false,
       two,
       {"finish bob", "timeout"},
       {"alice place 2, bob place 1"}},
      {"leaving after the decision costs nothing",
       "RacingNormalScene",
       false,
       two,
       {"finish bob", "leave alice", "leave bob"},
       {"alice place 2, bob place 1"}},
      {"a spectator is never settled, though his leaving counts as the clients count it",
       "RacingNormalScene",
       false,
       {{"alice"}, {"bob"}, {"carol"}, {"dave", 0, false}},
       {"leave dave", "finish bob"},
       {"alice place 2, bob place 1, carol place 2"}},
      {"a racer alone finishes to a draw", "RacingNormalScene", false, {{"alice"}}, {"finish alice"}, {"alice draw"}},
      {"a racer alone may leave unpunished",
       "RacingNormalScene",
       false,
       {{"alice"}},
       {"leave alice"},
       {"alice place 1"}},
      {"the first finish wins a ranked race",
       "RacingRankScene",
       false,
       two,
       {"finish bob", "finish alice"},
       {"alice rankedLoss against bob, bob rankedWin against alice"}},
      {"a ranked opponent leaving leaves the other nothing",
       "RacingRankScene",
       false,
       two,
       {"leave alice", "finish bob"},
       {"alice deserted, bob nothing"}},
      {"a ranked race timed out pays nothing",
       "RacingRankScene",
       false,
       two,
       {"timeout", "finish bob", "leave bob"},
       {"alice nothing, bob nothing"}},
  };
  for (const Case& c : cases) {
    // Fresh also replaces the recorded reports, so Settled() below sees this row's calls only.
    Fresh();
    // The map stays at Gather's default of 2. The fixture sets a minimum time for Racing/1 alone,
    // so finishes sent right after the start are accepted here; on map 1 they would be refused.
    Gather(c.seats, c.team);
    Load(c.scene);
    // Without this the server refuses each finish and time-out.
    OpenStartLine();
    for (const std::string& step : c.steps) Step(step);
    EXPECT_EQ(Settled(), c.settled) << c.what;
    // A call that pays a single player still lists the whole field: "bob place 1" comes with three
    // players.
    for (const auto& settlement : reports->settlements) {
      std::size_t players = 0;
      for (const Seat& seat : c.seats) players += seat.player ? 1 : 0;
      EXPECT_EQ(settlement.players.size(), players) << c.what << ": every player at the start, no spectator";
      // The scene is a C string, so it is turned into a std::string to compare the text and not
      // the pointers.
      EXPECT_EQ(settlement.kind, std::string(c.scene) == "RacingRankScene" ? common::backend_api::MatchKind::Ranked
                                                                           : common::backend_api::MatchKind::Racing)
          << c.what;
    }
  }
}

// Ids come from the tickets, teams from the "team" property in team rooms and from the nickname
// hash in solo rooms, as the clients read them.
TEST_F(MatchSettlementTest, TheSettlementNamesThePlayersByAccountAndTeam) {
  // Alice gets team 1 because 0 is the default of a seat: a team that was never written would
  // show.
  Gather({{"alice", 1}, {"bob", 0}}, true);
  Load("RacingNormalScene");
  OpenStartLine();
  Finish("alice");
  ASSERT_EQ(reports->settlements.size(), 1u);
  const auto& players = reports->settlements[0].players;
  ASSERT_EQ(players.size(), 2u);
  // No accounts are registered in this fixture, so the id in the ticket is the nickname itself.
  EXPECT_EQ(players[0].playerId, "alice");
  EXPECT_EQ(players[0].team, 1);
  EXPECT_EQ(players[1].team, 0);
  EXPECT_EQ(Settled(), std::vector<std::string>{"alice teamWin 1 against 1, bob teamLoss"});

  // This replaces the reports that `players` refers into, so `players` must not be read from here
  // on.
  Fresh();
  Gather({{"alice"}, {"bob"}});
  Load("RacingNormalScene");
  OpenStartLine();
  Finish("alice");
  ASSERT_EQ(reports->settlements.size(), 1u);
  // Gather wrote no "team" property this time, so the team can only come from the nickname.
  EXPECT_EQ(reports->settlements[0].players[1].team, common::room_keys::NicknameHash("bob"));
}

}  // namespace
}  // namespace roomserver::testing
