// Ranked races: the rating each client claims, the winner's silver, leaving, and the clock.
#include "tests/game/matches/online/MatchFixture.h"

namespace game::testing {
namespace {

using test_support::Transport;

// Two clients meet in a ranked race, and the tests check which claims come out of a win, a
// desertion and a clock that runs out. Meet has to come first: it brings both clients into the
// room, fills the two pointers the tests use, and sets the ratings on their backends before a
// match starts. The match is then started in the ranked scene. Claims are read after the result
// and again after the clients have left for the main screen, since leaving must add none.
class RankedTest : public MatchTest {
 protected:
  // The default lets TEST_F build the fixture without arguments, while the parameterised fixture
  // below passes its own transport.
  explicit RankedTest(Transport transport = Transport::InMemory) : MatchTest(transport) {}

  // A ranked room of alice (the creator) and bob with these ratings, in its match.
  void Meet(std::int32_t aliceRating, std::int32_t bobRating) {
    // The ranked option goes with alice, who enters first; bob joins with the default setup.
    alice = &Enter("alice", {.ranked = true});
    bob = &Enter("bob");
    alice->backend->rating = aliceRating;
    bob->backend->rating = bobRating;
  }

  // Both stay null until Meet has run.
  Client* alice = nullptr;
  Client* bob = nullptr;
};

struct Result {
  std::int32_t winner, loser;  // ratings before
  // Absolute ratings, not changes, because the claim carries the new rating itself.
  std::int32_t winnerAfter, loserAfter;
};

// The parameter pairs a rating case with a transport; the constructor hands the second half to the
// base.
class RankedResultTest : public RankedTest, public ::testing::WithParamInterface<std::tuple<Result, Transport>> {
 protected:
  RankedResultTest() : RankedTest(std::get<1>(GetParam())) {}
};

TEST_P(RankedResultTest, EachClaimsItsOwnNewRatingAndTheWinnerHisSilver) {
  const Result& result = std::get<0>(GetParam());
  // Alice is the one who finishes below, so she takes the winner's rating.
  Meet(result.winner, result.loser);
  StartRace(*alice, SceneNames::RACING_RANK);
  const std::string match = MatchOf(*alice);
  Finish(*alice);
  ASSERT_TRUE(room.StepUntil([&] { return AllOf([](Client& c) { return c.M().gameState == State::End; }); }));
  // The order counts in this comparison: silver first, then the rating. The loser has a rating
  // claim alone, without a silver claim of 0 as the last of a solo race has.
  EXPECT_EQ(alice->Claims(), (std::vector<MatchClaim>{Silver(match, 100), Rank(match, result.winnerAfter)}));
  EXPECT_EQ(bob->Claims(), std::vector<MatchClaim>{Rank(match, result.loserAfter)});
  EXPECT_EQ(alice->Text("EndWindow/Background/Title"), "승 리");
  EXPECT_EQ(alice->Text("EndWindow/Background/Reward"), "100");
  EXPECT_EQ(bob->Text("EndWindow/Background/Title"), "패 배");
  EXPECT_EQ(bob->Text("EndWindow/Background/Reward"), "0");
  EXPECT_FALSE(bob->WindowShown("EndWindow/Background/RoomButton")) << "ranked play leaves to the main screen";
  // Waits one second past the interval, so that an automatic leave would have happened by the time
  // the room is checked.
  room.StepSeconds(MultiGameManager::END_INTERVAL + 1.0f);
  EXPECT_TRUE(bob->S().InRoom()) << "no automatic leave";

  // Bob leaves only after alice has reached the main screen, so he is also the one who leaves an
  // already decided match alone.
  for (Client* client : {alice, bob}) {
    Click(*client, "EndWindow/Background/Leave");
    ASSERT_TRUE(room.StepUntil([&] { return client->Scene() == SceneNames::MAIN; })) << client->Nick();
  }
  EXPECT_EQ(alice->Claims().size(), 2u) << "nothing more when the scene closes";
  EXPECT_EQ(bob->Claims().size(), 1u);
}

// The two changes are not mirror images: equal ratings of 1000 give +7 and -8, and a favourite of
// 1200 gains just 3 while his opponent loses 4.
INSTANTIATE_TEST_SUITE_P(Ratings, RankedResultTest,
                         ::testing::Combine(::testing::Values(Result{1000, 1000, 1007, 992},
                                                              Result{1200, 1000, 1203, 996}),
                                            ::testing::Values(Transport::InMemory, Transport::Enet)),
                         [](const auto& param) {
                           // Builds names such as "1200Beats1000Enet"; they have to differ for
                           // each combination.
                           return std::to_string(std::get<0>(param.param).winner) + "Beats" +
                                  std::to_string(std::get<0>(param.param).loser) +
                                  (std::get<1>(param.param) == Transport::InMemory ? "InMemory" : "Enet");
                         });

// Bob leaves before the match is decided: he deserts; alice sees the time-out window and
// claims nothing, also when she leaves.
class RankedLeaveTest : public RankedTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RankedLeaveTest, TheLeaverDesertsAndTheOtherGetsNoResult) {
  Meet(1000, 1000);
  // Load and not StartRace, because one of the two cases leaves while the countdown still runs.
  Load(*alice, SceneNames::RACING_RANK);
  const std::string match = MatchOf(*alice);
  // The parameter is the log entry that marks the moment of leaving.
  ASSERT_TRUE(room.StepUntil([&] { return bob->Log().Heard(GetParam()); }));
  room.Run(*bob, [this] { bob->M().ShowExitWindow(); });
  EXPECT_EQ(bob->Text("ExitWindow/Background/Title"), "탈주하시겠습니까?");
  Click(*bob, "ExitWindow/Background/Leave");
  ASSERT_TRUE(room.StepUntil([&] { return bob->Scene() == SceneNames::MAIN; }));
  // The claim names the kind of desertion and carries 0, not a reduced rating.
  EXPECT_EQ(bob->Claims(), (std::vector<MatchClaim>{{match, MatchClaim::Kind::DodgeRank, 0}}));
  ASSERT_TRUE(room.StepUntil([&] { return alice->WindowShown("TimeOutWindow"); }));
  // One toast, as alice is the only client left in the room to see it.
  EXPECT_EQ(Toasts("bob님이 나갔습니다."), 1);
  Click(*alice, "TimeOutWindow/Background/Leave");
  ASSERT_TRUE(room.StepUntil([&] { return alice->Scene() == SceneNames::MAIN; }));
  EXPECT_TRUE(alice->Claims().empty());
}

// "OnInitTimer 3" falls before the start and "OnGameTimer 178" after it; both have to count as
// deserting.
INSTANTIATE_TEST_SUITE_P(Moments, RankedLeaveTest, ::testing::Values("OnInitTimer 3", "OnGameTimer 178"),
                         [](const auto& param) {
                           // Tells the cases apart by the prefix of the entry, so another
                           // countdown value would get the same name twice.
                           return std::string(param.param).starts_with("OnInit") ? "DuringTheCountdown" : "DuringPlay";
                         });

TEST_F(RankedTest, TheClockRunningOutChangesNothing) {
  Meet(1000, 1000);
  StartRace(*alice, SceneNames::RACING_RANK);
  // Bob's log is the one watched; the two steps that follow let alice's client catch up before
  // both are checked.
  ASSERT_TRUE(room.StepUntil([&] { return bob->Log().Heard("TimeOut"); },
                             test_support::ClientRoom::Frames(RacingRankManager::RANKED_PLAY_TIME + 3.0f)));
  room.Step(2);
  for (Client* client : {alice, bob}) {
    EXPECT_EQ(client->M().gameState, State::TimeOut);
    EXPECT_TRUE(client->WindowShown("TimeOutWindow"));
    Click(*client, "TimeOutWindow/Background/Leave");
  }
  // Claims are read after both have left, which covers the time-out and the closing of the scene
  // together.
  ASSERT_TRUE(room.StepUntil([&] { return alice->Scene() == SceneNames::MAIN && bob->Scene() == SceneNames::MAIN; }));
  EXPECT_TRUE(alice->Claims().empty());
  EXPECT_TRUE(bob->Claims().empty());
}

}  // namespace
}  // namespace game::testing
