// Survival matches: deaths and eliminations, the end of solo and team matches, tied places,
// what each client claims for the match, leavers, and the master's sudden attacks over a whole
// match as every client runs them.
#include <set>

#include "engine/core/Transform.h"
#include "game/level_objects/DroppedStone.h"
#include "game/level_objects/Fire.h"
#include "game/matches/SuddenFireAttack.h"
#include "game/matches/SuddenStoneAttack.h"
#include "platform/multiplayer/NetworkView.h"
#include "tests/game/matches/online/SurvivalFixture.h"

namespace game::testing {
namespace {

using SurvivalTest = SurvivalMatch<MatchTest>;

// `name`'s ninja as `viewer`'s client shows it.
Ninja* NinjaOf(const MatchTest::Client& viewer, const std::string& name) {
  // Goes through all root objects and returns the first ninja with that name, so the result
  // depends on whose client is searched: the same player has a different object on every client.
  for (engine::GameObject* root : viewer.E().RootObjects()) {
    for (Ninja* ninja : root->GetComponentsInChildren<Ninja>()) {
      if (ninja->PlayerName == name) return ninja;
    }
  }
  // Null means this client shows no such ninja, as after an elimination. Fail rejects null with an
  // assertion, and the wait for the room's takeover checks for it itself.
  return nullptr;
}

// Places come from the order of eliminations read backwards: bob goes first and is third, carol
// goes second and is second, and alice is first without being eliminated. Bob enters first and is
// the master, so the lead has to change hands at the end.
TEST_F(SurvivalTest, ASoloMatchOfThreeEndsAtTheSecondEliminationWithTheSurvivorFirst) {
  Client& bob = Enter("bob", SOLO);
  Client& alice = Enter("alice");
  Client& carol = Enter("carol");
  Start(bob);
  const std::string match = MatchOf(bob);
  // Two deaths for the later winner show that she wins by outlasting the others, not by a clean
  // record.
  Die(alice, 2);
  Die(bob, 10);
  ASSERT_TRUE(room.StepUntil([&] {
    // All three clients have to hold the same list, not just the one whose player was eliminated.
    return AllOf([](Client& c) { return c.M().endPlayers == std::vector<std::string>{"bob"}; });
  })) << "the tenth death eliminates";
  ASSERT_TRUE(room.StepUntil([&] {
    return Ninjas(carol) == std::vector<std::string>{"alice", "carol"};
  })) << "the eliminated player's ninja goes for everybody";
  EXPECT_EQ(bob.M().ninja.Get(), nullptr);
  EXPECT_EQ(bob.M().spectatorHelper->SpecMode, SpectatorHelper::Mode::Tracing) << "the eliminated player watches";
  for (Client* client : {&alice, &bob, &carol}) {
    EXPECT_NE(client->M().gameState, State::End) << "two players left of three: not decided";
    // The line follows the order of entering, bob first, and not the number of deaths. It still
    // lists bob after his ninja is gone.
    EXPECT_EQ(client->Text("Panel/EndPlayersText"), "bob:  10, alice:  2, carol:  0") << client->Nick();
  }

  // Carol's tenth death leaves one player, which ends the match well before the clock does.
  Die(carol, 10);
  ASSERT_TRUE(room.StepUntil([&] { return AllOf([](Client& c) { return c.M().gameState == State::End; }); }));
  // The amounts are those of a race of three: 75, 50 and 0 for the last.
  const std::vector<std::tuple<Client*, std::string, std::int32_t>> results{
      {&alice, "1등", 75}, {&carol, "2등", 50}, {&bob, "3등", 0}};
  for (const auto& [client, title, silver] : results) {
    EXPECT_EQ(client->M().endPlayers, (std::vector<std::string>{"bob", "carol"})) << client->Nick();
    EXPECT_EQ(client->Text("EndWindow/Background/Title"), title) << client->Nick();
    EXPECT_EQ(client->Text("EndWindow/Background/Reward"), std::to_string(silver)) << client->Nick();
    // Bob's claim of 0 is still expected, as a last place in a solo match is claimed too.
    EXPECT_EQ(client->Claims(), std::vector<MatchClaim>{Silver(match, silver)}) << client->Nick();
  }
  EXPECT_TRUE(room.StepUntil([&] { return alice.S().IsMasterClient(); })) << "the fewest deaths lead the room";
  for (Client* client : {&alice, &bob, &carol}) Click(*client, "EndWindow/Background/RoomButton");
  ASSERT_TRUE(room.StepUntil([&] { return AllOf([](Client& c) { return c.Scene() == SceneNames::ROOM; }); }));
  EXPECT_EQ(Errors(), "") << "the room server took every death, elimination and reset";
}

// The clock runs out on a solo match; the players with equal deaths share their places.
struct Standing {
  std::vector<int> deaths;  // alice, bob, carol, dave: as many as given
  // Both lists run parallel to the deaths, one entry per player in the order of entering.
  std::vector<std::string> titles;
  std::vector<std::int32_t> silver;
};

// GoogleTest finds this overload through the argument's namespace and prints the text in place of
// the raw bytes of the struct.
void PrintTo(const Standing& standing, std::ostream* out) { *out << standing.deaths.size() << " players"; }

class SurvivalStandingTest : public SurvivalTest, public ::testing::WithParamInterface<Standing> {};

TEST_P(SurvivalStandingTest, TiedPlayersShareThePlacesTheyHoldAndTheirSilver) {
  const std::vector<std::string> names{"alice", "bob", "carol", "dave"};
  std::vector<Client*> clients;
  // Just as many players enter as deaths are given, so the number of entries sets the size of the
  // match. The name list allows four.
  for (std::size_t i = 0; i < GetParam().deaths.size(); ++i) clients.push_back(&Enter(names[i], SOLO));
  Start(*clients[0]);
  const std::string match = MatchOf(*clients[0]);
  // Die waits out the grace period before it returns, so repeated deaths are counted one by one.
  // The highest count used is 3, far from the ten that eliminate.
  for (std::size_t i = 0; i < clients.size(); ++i) Die(*clients[i], GetParam().deaths[i]);
  // With nobody eliminated, the clock is the only thing that can end these matches.
  UntilTheEnd();
  for (std::size_t i = 0; i < clients.size(); ++i) {
    Client& client = *clients[i];
    EXPECT_EQ(client.Text("EndWindow/Background/Title"), GetParam().titles[i]) << client.Nick();
    EXPECT_EQ(client.Text("EndWindow/Background/Reward"), std::to_string(GetParam().silver[i])) << client.Nick();
    EXPECT_EQ(client.Claims(), std::vector<MatchClaim>{Silver(match, GetParam().silver[i])}) << client.Nick();
    EXPECT_TRUE(client.M().endPlayers.empty()) << "nobody was eliminated";
  }
}

// Tied players split the silver of the places they fill, rounded down, and bear the lowest of them
// as title. Of four, the two with one death fill places 1 and 2: (100 + 75) / 2 = 87, joint 2nd.
// Three tied of three get (75 + 50 + 0) / 3 = 41, joint 3rd.
INSTANTIATE_TEST_SUITE_P(
    Clock, SurvivalStandingTest,
    ::testing::Values(Standing{{1, 1, 2, 3}, {"공동 2등", "공동 2등", "3등", "4등"}, {87, 87, 50, 0}},
                      Standing{{1, 1, 1}, {"공동 3등", "공동 3등", "공동 3등"}, {41, 41, 41}}),
    [](const auto& param) { return param.param.deaths.size() == 4 ? "TwoTiedOfFour" : "ThreeTiedOfThree"; });

// Red (alice) against blue (bob and carol); red dies `red` times, bob `blue` times.
struct TeamCase {
  // Becomes the suffix of the test name, so it has to be unique and free of spaces.
  const char* name;
  // Red must be at least 1, because the test makes all but one of red's deaths first and the last
  // one separately.
  int red, blue;
  bool byTheClock;                  // the match lasts until the clock runs out
  std::vector<std::string> titles;  // alice, bob, carol
  // Parallel to the titles; 0 means that no claim is expected.
  std::vector<std::int32_t> silver;
};

void PrintTo(const TeamCase& team, std::ostream* out) { *out << team.name; }

class SurvivalTeamTest : public SurvivalTest, public ::testing::WithParamInterface<TeamCase> {};

TEST_P(SurvivalTeamTest, FewerDeathsWinAndAFifteenthDeathEndsTheMatch) {
  const TeamCase& c = GetParam();
  Client& alice = Enter("alice", TEAM, true, PlayerHelper::RED_TEAM);
  Client& bob = Enter("bob", {}, true, PlayerHelper::BLUE_TEAM);
  Client& carol = Enter("carol", {}, true, PlayerHelper::BLUE_TEAM);
  Start(alice);
  const std::string match = MatchOf(alice);
  // Blue's deaths come first and red stops one short, so that the last death alone decides. In the
  // first case red stands at 14 and blue at 1 when the match is checked to be still open.
  Die(bob, c.blue);
  Die(alice, c.red - 1);
  for (Client* client : {&alice, &bob, &carol}) {
    EXPECT_NE(client->M().gameState, State::End) << client->Nick();
    EXPECT_EQ(client->Text("Panel/EndPlayersText"),
              "레드팀: " + std::to_string(c.red - 1) + ", 블루팀 " + std::to_string(c.blue));
  }
  Die(alice);
  // Without the clock, the end has to come soon after the death: this wait runs under the default
  // limit, not the long one of UntilTheEnd.
  if (!c.byTheClock) {
    ASSERT_TRUE(room.StepUntil([&] { return AllOf([](Client& cl) { return cl.M().gameState == State::End; }); }));
  }
  // In the first case the match has already ended and the condition holds; in the second this runs
  // the clock down.
  UntilTheEnd();
  const std::vector<Client*> clients{&alice, &bob, &carol};
  for (std::size_t i = 0; i < clients.size(); ++i) {
    Client& client = *clients[i];
    // Read on every client, as each keeps the team count for itself to show and to judge by.
    EXPECT_EQ(client.Survival().RedTeamDeath(), c.red) << client.Nick();
    EXPECT_EQ(client.Text("EndWindow/Background/Title"), c.titles[i]) << client.Nick();
    EXPECT_EQ(client.Text("EndWindow/Background/Reward"), std::to_string(c.silver[i])) << client.Nick();
    // Zero means an empty list here, as in team races. Carol is paid 50 for her team's win without
    // a death of her own.
    const std::vector<MatchClaim> expected =
        c.silver[i] > 0 ? std::vector<MatchClaim>{Silver(match, c.silver[i])} : std::vector<MatchClaim>{};
    EXPECT_EQ(client.Claims(), expected) << client.Nick();
  }
  if (!c.byTheClock) {
    // Carol has 0 deaths against bob's 1, so she leads, and not the teammate who entered before
    // her.
    EXPECT_TRUE(room.StepUntil([&] { return carol.S().IsMasterClient(); })) << "the fewest deaths lead the room";
  } else {
    // A fixed wait, since no change is expected. Carol has the fewest deaths here too, yet after a
    // draw the lead stays with alice.
    room.StepSeconds(1.0f);
    EXPECT_TRUE(alice.S().IsMasterClient()) << "a draw leaves the master in place";
  }
}

// A draw pays 50 to everybody here, where a draw in a race pays nothing.
INSTANTIATE_TEST_SUITE_P(
    Sides, SurvivalTeamTest,
    ::testing::Values(TeamCase{"FifteenthRedDeath", 15, 1, false, {"패 배", "승 리", "승 리"}, {0, 50, 50}},
                      TeamCase{"EqualAtTheClock", 2, 2, true, {"무승부", "무승부", "무승부"}, {50, 50, 50}}),
    [](const auto& param) { return std::string(param.param.name); });

// A suite of its own on the transport fixture: parameterised tests run per suite, so the
// instantiation made for MatchTransportTest does not reach it and one follows here.
class SurvivalTransportTest : public SurvivalMatch<MatchTransportTest> {};

INSTANTIATE_TEST_SUITE_P(Transports, SurvivalTransportTest,
                         ::testing::Values(test_support::Transport::InMemory, test_support::Transport::Enet),
                         test_support::TransportName);

// Follows bob's death count through the two ways a ninja can be run: by his own client, and by the
// room once he is paused. In both, reports from other clients must leave the count alone, except
// that the master counts for the room.
TEST_P(SurvivalTransportTest, AFailureCountsOncePerGracePeriodAndOnlyOnTheClientThatRunsTheNinja) {
  Client& alice = Enter("alice", SOLO);
  Client& bob = Enter("bob");
  Client& carol = Enter("carol");
  Start(alice);
  Ninja* own = bob.M().ninja.Get();
  const engine::Vec3 spawn = bob.M().mySpawnPoint;
  // Sent before bob's own report, so a count made by mistake would push the total past the 1
  // awaited below.
  Fail(alice, NinjaOf(alice, "bob"));  // another client's ninja: not alice's to count
  Fail(bob, own);
  ASSERT_TRUE(room.StepUntil([&] { return AllOf([&](Client& c) { return Deaths(c, bob) == 1; }); }));
  // The rest of this part needs the grace period to be running, hence an assertion and not a mere
  // expectation.
  ASSERT_TRUE(own->IsInvincibility()) << "the respawn's grace period";
  // Moved three units aside first, because a respawn would take him back to the spawn point and so
  // give itself away.
  room.Run(bob, [&] { own->Respawn(spawn + engine::Vec3{3.0f, 0.0f, 0.0f}); });
  Fail(bob, own);
  room.StepSeconds(0.5f);
  EXPECT_EQ(Deaths(alice, bob), 1) << "a failure in the grace period counts nothing";
  EXPECT_NEAR(own->transform().Position().x, spawn.x + 3.0f, 0.05f) << "and does not respawn";
  // The period has to be over before Die, which expects its failure to raise the count by one.
  ASSERT_TRUE(room.StepUntil([&] { return !own->IsInvincibility(); }));
  Die(bob);
  EXPECT_EQ(Deaths(carol, bob), 2);

  // Bob's application goes to the background: the room runs his ninja, and the master counts its deaths.
  room.Run(bob, [&] { bob.E().SetApplicationPaused(true); });
  // The takeover takes some steps, and alice's client may show no ninja for bob in between; hence
  // the null check before the view is asked.
  ASSERT_TRUE(room.StepUntil([&] {
    const Ninja* copy = NinjaOf(alice, "bob");
    return copy != nullptr && copy->networkView()->IsRoomView();
  }));
  // Carol reports first and the count is seen to stay at 2; the same report from alice, the
  // master, then raises it to 3.
  Fail(carol, NinjaOf(carol, "bob"));
  room.StepSeconds(0.5f);
  EXPECT_EQ(Deaths(alice, bob), 2) << "only the master counts a ninja the room runs";
  Fail(alice, NinjaOf(alice, "bob"));
  EXPECT_TRUE(room.StepUntil([&] { return Deaths(alice, bob) == 3 && Deaths(carol, bob) == 3; }));
  room.Run(bob, [&] { bob.E().SetApplicationPaused(false); });
}

// One update carries three keys, and the handling stops at an "end" that is false. What came
// before it takes effect, what comes after it does not, although the value itself is stored with
// the player.
TEST_F(SurvivalTest, AnUpdateThatResetsEndLeavesTheKeysAfterItUnhandled) {
  Client& alice = Enter("alice", SOLO);
  Client& bob = Enter("bob");
  Client& carol = Enter("carol");
  Start(alice);
  // Kept for comparison, so that the check does not depend on what the button says before anybody
  // is out.
  const std::string buttonBefore = alice.Text("EndWindow/Background/RoomButton/Text");
  // "death" comes before "end" in the update, "out" after it.
  room.Run(bob, [&] {
    bob.S().LocalPlayer()->SetCustomProperties(
        {{"death", protocol::Value(std::int32_t{1})}, {"end", protocol::Value(false)}, {"out", protocol::Value(true)}});
  });
  ASSERT_TRUE(room.StepUntil([&] { return Deaths(alice, bob) == 1; })) << Errors();
  // The death has arrived, so the whole update has; two more steps give a late change of the
  // button the chance to show.
  room.Step(2);
  EXPECT_EQ(alice.Text("Panel/EndPlayersText"), "alice:  0, bob:  1, carol:  0") << "the death is handled";
  EXPECT_EQ(alice.Text("EndWindow/Background/RoomButton/Text"), buttonBefore) << "the out is not";
  EXPECT_TRUE(alice.M().endPlayers.empty());
  // Sent alone, with no "end" before it, carol's "out" is handled. The count then reads 2 of 3
  // because it also takes in bob's stored value.
  room.Run(carol, [&] { carol.S().LocalPlayer()->SetCustomProperties({{"out", protocol::Value(true)}}); });
  EXPECT_TRUE(
      room.StepUntil([&] { return alice.Text("EndWindow/Background/RoomButton/Text") == "대기실로 가기\n( 2 / 3 )"; }));
}

// Four players reach four different ends: bob and carol are eliminated, carol leaves with her
// place, dave deserts, and alice remains. Each departure must change the match only if the leaver
// was still playing.
TEST_F(SurvivalTest, AnEliminatedLeaverKeepsHisPlaceAndARunningLeaverDeserts) {
  Client& alice = Enter("alice", SOLO);
  Client& bob = Enter("bob");
  Client& carol = Enter("carol");
  Client& dave = Enter("dave");
  Start(alice);
  const std::string match = MatchOf(alice);
  Die(bob, 10);
  Die(carol, 10);
  ASSERT_TRUE(room.StepUntil([&] {
    return AllOf([](Client& c) { return c.M().endPlayers == std::vector<std::string>{"bob", "carol"}; });
  }));
  EXPECT_NE(alice.M().gameState, State::End) << "two of four still play";
  // Being eliminated already entitles carol to the reward question, while dave, still playing, is
  // asked about deserting.
  const std::vector<std::pair<Client*, std::string>> titles{{&carol, "보상을 받고 나가시겠습니까?"},
                                                            {&dave, "탈주하시겠습니까?"}};
  for (const auto& [client, title] : titles) {
    room.Run(*client, [client] { client->M().ShowExitWindow(); });
    EXPECT_EQ(client->Text("ExitWindow/Background/Title"), title) << client->Nick();
  }
  Leave(carol);  // the second eliminated
  ASSERT_TRUE(room.StepUntil([&] { return carol.Scene() == SceneNames::LOBBY; }));
  // As the second eliminated of four she is third, worth 2 * 25 = 50.
  EXPECT_EQ(carol.Claims(), std::vector<MatchClaim>{Silver(match, 50)});
  // Carol no longer counted as playing, so alice and dave are still two.
  EXPECT_NE(alice.M().gameState, State::End);

  Leave(dave);  // still playing, undecided: a desertion, which decides the match
  ASSERT_TRUE(room.StepUntil([&] { return dave.Scene() == SceneNames::LOBBY; }));
  EXPECT_EQ(dave.Claims(), (std::vector<MatchClaim>{{match, MatchClaim::Kind::DodgeSilver, 0}}));
  // Only these two are still in the room to see the end.
  ASSERT_TRUE(room.StepUntil([&] { return alice.M().gameState == State::End && bob.M().gameState == State::End; }));
  EXPECT_EQ(alice.Text("EndWindow/Background/Title"), "1등");
  EXPECT_EQ(alice.Claims(), std::vector<MatchClaim>{Silver(match, 100)});
  EXPECT_EQ(bob.Text("EndWindow/Background/Title"), "2등");
  // Bob was eliminated first, yet he is second now: places are taken among those who stayed. The
  // amounts are still those of a match of four, 100 and 75.
  EXPECT_EQ(bob.Claims(), std::vector<MatchClaim>{Silver(match, 75)});
  // Alice and the eliminated bob, who is still watching, see dave leave.
  EXPECT_EQ(Toasts("dave님이 나갔습니다."), 2);
}

// Every networked stone and flame a client has had, by view id, with the creator of each.
struct StrikeObjects {
  // Keyed by view id, so an object met in many frames counts once.
  std::map<int, std::int32_t> stones, flames;

  // Adds what the client holds at this moment and forgets nothing, so it has to be called after
  // every step to catch objects that soon disappear.
  void Scan(const MatchTest::Client& client) {
    for (engine::GameObject* root : client.E().RootObjects()) {
      for (DroppedStone* stone : root->GetComponentsInChildren<DroppedStone>()) Add(stones, stone->gameObject());
      for (Fire* flame : root->GetComponentsInChildren<Fire>()) Add(flames, flame->gameObject());
    }
  }

 private:
  static void Add(std::map<int, std::int32_t>& seen, const engine::GameObject& object) {
    const auto* view = object.GetComponent<platform::multiplayer::NetworkView>();
    // Objects without a network view share the key -1 with creator -1, which the check of the
    // creators would then report.
    seen[view != nullptr ? view->ViewID : -1] = view != nullptr ? view->CreatorActorNr() : -1;
  }
};

// A whole match of one player and a spectator, with the attacks left on. It is recorded frame by
// frame and compared afterwards: the times of the attacks, their equality on both clients, and the
// objects they made.
TEST_F(SurvivalTest, AloneTheMasterSetsOffTheAttacksEverywhereAlikeAndTheClockAloneEndsTheMatch) {
  Client& alice = Enter("alice", SOLO);
  Client& erin = Enter("erin", {}, false);
  // False keeps the master's list of attacks, which Start otherwise empties.
  Start(alice, false);
  const std::string match = MatchOf(alice);
  StrikeObjects aliceSaw, erinSaw;
  // Ten deaths and more do not eliminate a lone player.
  int frames = 0;
  // Bounds the loop, so that a match that doesn't end makes the test fail and not hang.
  const int limit = test_support::ClientRoom::Frames(SurvivalNormalManager::SURVIVAL_PLAY_TIME + 5.0f);
  while (alice.M().gameState != State::End && frames++ < limit) {
    // A failure is reported only when it can count: the ninja exists and its grace period is over.
    // After ten deaths the match is merely stepped.
    if (Deaths(alice, alice) < 10 && alice.M().ninja && !alice.M().ninja->IsInvincibility()) {
      room.Run(alice, [&] { FailedObserver::GameFailed(alice.M().ninja.Get()); });
    } else {
      room.Step();
    }
    aliceSaw.Scan(alice);
    erinSaw.Scan(erin);
  }
  // Tells an ended match from a loop that ran into its limit.
  ASSERT_EQ(alice.M().gameState, State::End);
  for (int i = 0; i < test_support::ClientRoom::Frames(3.0f); ++i) {  // the last attacks strike after the end
    room.Step();
    aliceSaw.Scan(alice);
    erinSaw.Scan(erin);
  }
  EXPECT_TRUE(alice.Log().Heard("TimeOut"));
  // At least ten and not exactly ten, because the attacks may kill her as well.
  EXPECT_GE(Deaths(alice, alice), 10);
  EXPECT_TRUE(alice.M().endPlayers.empty());
  EXPECT_NE(alice.M().ninja.Get(), nullptr) << "never eliminated";
  EXPECT_EQ(alice.Text("EndWindow/Background/Title"), "1등");
  EXPECT_EQ(alice.Text("EndWindow/Background/Reward"), "0");
  // Alone she is first and last at once: the title is that of the first place, the amount that of
  // the last.
  EXPECT_EQ(alice.Claims(), std::vector<MatchClaim>{Silver(match, 0)});
  EXPECT_FALSE(alice.WindowShown("TimeOutWindow")) << "survival has no time-out window";

  // One attack at every even clock value from 120 to 32, then at every value from 30 to 0.
  std::vector<int> expected;
  // From 120 down to 32 the even values give 45 attacks, and 30 down to 0 gives 31, so 76 in all;
  // 31 is odd and above 30, so it is left out.
  for (int clock = SurvivalNormalManager::SURVIVAL_PLAY_TIME; clock >= 0; --clock) {
    if (clock <= 30 || clock % 2 == 0) expected.push_back(clock);
  }
  const auto& attacks = alice.Log().attacks;
  std::vector<int> clocks;
  for (const auto& attack : attacks) clocks.push_back(attack.clock);
  EXPECT_EQ(clocks, expected);
  // An assertion, because the loop below reads both logs with the same index.
  ASSERT_EQ(erin.Log().attacks.size(), attacks.size());
  std::size_t stoneAttacks = 0, flameAttacks = 0;
  // Holds each side once, so two entries mean that both occurred.
  std::set<bool> sides;
  for (std::size_t i = 0; i < attacks.size(); ++i) {
    const auto& sent = attacks[i];
    const auto& heard = erin.Log().attacks[i];
    EXPECT_EQ(heard.index, sent.index) << i;
    EXPECT_EQ(heard.data, sent.data) << i;
    // The position sent by the master is compared with where the attack was placed on both
    // clients, the master's own included.
    for (const AnnouncementLog::Attack* ran : {&sent, &heard}) {
      EXPECT_TRUE(ran->shown) << i;
      EXPECT_NEAR(ran->placedAt.x, sent.position.x, 1e-4f) << i;
      EXPECT_NEAR(ran->placedAt.y, sent.position.y, 1e-4f) << i;
    }
    // The index sent refers to the list of attacks, which is how the kind is found again; at()
    // throws if it lies outside.
    const SuddenAttack* kind = alice.Survival().suddenAttacks.at(static_cast<std::size_t>(sent.index)).Get();
    if (dynamic_cast<const SuddenStoneAttack*>(kind) != nullptr) ++stoneAttacks;
    if (dynamic_cast<const SuddenFireAttack*>(kind) != nullptr) {
      ++flameAttacks;
      sides.insert(sent.data);
    } else {
      EXPECT_FALSE(sent.data) << "only a flame takes a side";
    }
  }
  // Without these two checks, a match with no stones or flames would pass the comparisons of
  // counts below.
  EXPECT_GT(stoneAttacks, 0u);
  EXPECT_GT(flameAttacks, 0u);
  EXPECT_EQ(sides.size(), 2u) << "flames come from both sides";
  // The master makes each stone and flame once; the watcher sees the same ones.
  EXPECT_EQ(aliceSaw.stones.size(), stoneAttacks);
  EXPECT_EQ(aliceSaw.flames.size(), flameAttacks);
  // Equal maps mean the same view ids with the same creators, not just the same number of objects.
  EXPECT_EQ(erinSaw.stones, aliceSaw.stones);
  EXPECT_EQ(erinSaw.flames, aliceSaw.flames);
  for (const auto& seen : {aliceSaw.stones, aliceSaw.flames}) {
    // Alice is the creator on both clients, since erin's maps were just found equal to hers.
    for (const auto& [id, creator] : seen) EXPECT_EQ(creator, alice.S().LocalPlayer()->ActorNumber()) << id;
  }

  // The values around both edges: the message is up from 30 through 26 and gone at 25.
  const std::vector<std::pair<int, std::string>> messages{{31, ""},
                                                          {30, "<size=100>더 많은 함정이 출몰합니다</size>"},
                                                          {26, "<size=100>더 많은 함정이 출몰합니다</size>"},
                                                          {25, ""}};
  for (Client* client : {&alice, &erin}) {
    for (const auto& [clock, message] : messages) {
      // at() throws if the client logged nothing for that clock value, so a skipped tick fails the
      // test too.
      EXPECT_EQ(client->Log().messages.at(clock), message) << client->Nick() << " at " << clock;
    }
  }
}

}  // namespace
}  // namespace game::testing
