// Racing matches: finishing, the end of solo and team races, what each client claims for the
// match, and the way back to the waiting room.
#include "engine/animation/Animator.h"
#include "game/core/GameEvent.h"
#include "game/level_objects/FailedObserver.h"
#include "game/rooms/SessionFlags.h"
#include "platform/events/EventBus.h"
#include "tests/game/matches/online/MatchFixture.h"

namespace game::testing {
namespace {

using test_support::Transport;

// Several clients share one room here, and the tests compare what their screens, logs and claims
// hold after the same event. Enter adds the clients, Load or StartRace brings them into the racing
// scene, and Finish takes a runner to the goal. Results reach the clients over the room, so a test
// steps with StepUntil until a condition holds before it reads them, and uses a fixed wait where
// nothing is meant to change. The match name is read with MatchOf while a client is still in the
// match, because the expected claims are built from it.
TEST_P(MatchTransportTest, OnlyAFinishAfterTheStartIsAnnouncedAndOnlyOnce) {
  Client& alice = Enter("alice");
  Client& bob = Enter("bob");
  Client& carol = Enter("carol");
  Load(alice);
  // Both halves matter: bob's ninja has to exist before it can be put on the goal, and the
  // countdown still has to be running, or the finish would no longer be an early one.
  ASSERT_TRUE(room.StepUntil([&] { return bob.M().ninja.Get() != nullptr && bob.Log().Heard("OnInitTimer 4"); }));
  PutOnGoal(bob);  // the start line still stands
  // A fixed wait, since there is no event to wait for: an announcement sent by mistake gets a
  // second to arrive before the lists are checked.
  room.StepSeconds(1.0f);
  EXPECT_TRUE(alice.M().endPlayers.empty()) << "a finish before the start is not sent";
  EXPECT_FALSE(bob.M().IsGameStarted());

  // The start is awaited on all clients, not just on bob, so that the finish below meets three
  // running matches.
  ASSERT_TRUE(room.StepUntil([&] { return AllOf([](Client& c) { return c.M().IsGameStarted(); }); }));
  Finish(bob);
  for (Client* client : {&alice, &bob, &carol}) {
    EXPECT_EQ(client->M().endPlayers, std::vector<std::string>{"bob"}) << client->Nick();
    // An entry is the place, a dot, the name and three trailing spaces, so the spaces belong to
    // the expected text even after the last entry.
    EXPECT_EQ(client->Text("Panel/EndPlayersText"), "1. bob   ");
    EXPECT_NE(client->M().gameState, State::End) << "two runners left of three: not decided";
  }
  // One toast on each of the three clients, the finisher's own included.
  EXPECT_EQ(Toasts("bob 임무 완료!"), 3);
  ASSERT_TRUE(room.StepUntil([&] {
    // Alice's view stands in for the others; bob's ninja vanishes there some steps after the
    // finish is recorded, so this has to be a wait.
    return Ninjas(alice) == std::vector<std::string>{"alice", "carol"};
  })) << "the finisher's ninja goes for everybody";
  EXPECT_EQ(bob.M().spectatorHelper->SpecMode, SpectatorHelper::Mode::Tracing) << "the finisher watches";

  // The finish announced once more: nobody records it again.
  room.Run(bob, [&] {
    // The RPC is sent directly, past the goal check, so what is tested is how the receivers treat
    // a name they already hold.
    bob.M().networkView()->RPC(NetworkVocabulary::ON_PLAYER_END, mp::RpcTarget::AllViaServer, std::string("bob"));
  });
  room.StepSeconds(0.5f);
  // A repeat that was recorded would show here as a second "bob", and the toast count below would
  // rise from 3 to as many as 6.
  EXPECT_EQ(carol.M().endPlayers, std::vector<std::string>{"bob"});
  EXPECT_EQ(Toasts("bob 임무 완료!"), 3);
}

// A solo race of n players: the first n - 1 finish (the master is second), which decides it.
struct SoloRace {
  // Has to equal the length of both lists below and lie between 2 and 4: the test swaps the first
  // two runners and has four names to give out.
  int players;
  std::vector<std::int32_t> silver;  // in finishing order, the runner left last
  std::vector<std::string> titles;   // likewise
};

// The parameter pairs a race with a transport, so every race size runs over both.
class SoloRaceTest : public MatchTest, public ::testing::WithParamInterface<std::tuple<SoloRace, Transport>> {
 protected:
  // The transport goes to the base constructor, because the fixture takes it at construction.
  // GetParam is static, which makes it usable this early.
  SoloRaceTest() : MatchTest(std::get<1>(GetParam())) {}
};

TEST_P(SoloRaceTest, PlacesArePaidOnceAndTheBestFinisherLeadsBackToTheRoom) {
  const SoloRace& race = std::get<0>(GetParam());
  const std::vector<std::string> names{"alice", "bob", "carol", "dave"};
  std::vector<Client*> clients;
  // The addresses of the clients are kept while more of them enter, so this relies on Enter
  // returning references that stay valid.
  for (int i = 0; i < race.players; ++i) clients.push_back(&Enter(names[static_cast<std::size_t>(i)]));
  // Finishing order: bob, alice, then the others in turn; the last one never finishes.
  std::vector<Client*> order = clients;
  // Only the copy is reordered: clients[0] is still alice, who starts the race, while order[0] is
  // bob, who wins it.
  std::swap(order[0], order[1]);
  StartRace(*clients[0]);
  const std::string match = MatchOf(*clients[0]);
  // Stops one short of the end. With three players i takes 0 and 1, so bob and alice finish and
  // carol is still running when the match is decided.
  for (int i = 0; i + 1 < race.players; ++i) Finish(*order[static_cast<std::size_t>(i)]);
  ASSERT_TRUE(room.StepUntil([&] { return AllOf([](Client& c) { return c.M().gameState == State::End; }); }));

  // The index is the place minus one, in the order list as well as in the expected titles and
  // silver: with three players, i = 2 is carol, "3등" and 0.
  for (std::size_t i = 0; i < order.size(); ++i) {
    Client& client = *order[i];
    EXPECT_TRUE(client.WindowShown("EndWindow")) << client.Nick();
    EXPECT_EQ(client.Text("EndWindow/Background/Title"), race.titles[i]) << client.Nick();
    EXPECT_EQ(client.Text("EndWindow/Background/Reward"), std::to_string(race.silver[i])) << client.Nick();
    // The last runner claims too, with an amount of 0; the list holds one entry for him, not none.
    // Losers of a team race differ: they claim nothing.
    EXPECT_EQ(client.Claims(), std::vector<MatchClaim>{Silver(match, race.silver[i])}) << client.Nick();
    EXPECT_EQ(MatchOf(client), match);
  }
  // Bob entered second and did not start the race, so the lead has to pass from alice to him.
  ASSERT_TRUE(room.StepUntil([&] { return order[0]->S().IsMasterClient(); })) << "the winner leads the room";
  // The message counts down to an automatic leave. It is looked for before anybody clicks, on a
  // client other than the winner's, and within 100 frames.
  EXPECT_TRUE(
      room.StepUntil([&] { return order[1]->Text("Message") == "<size=70>9초 뒤에 자동으로 나가집니다</size>"; }, 100));

  for (Client* client : clients) Click(*client, "EndWindow/Background/RoomButton");
  ASSERT_TRUE(room.StepUntil([&] { return AllOf([](Client& c) { return c.Scene() == SceneNames::ROOM; }); }))
      << Errors();
  // Claims are compared again after the scene change: a second payment on closing would make the
  // list two entries long.
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(order[i]->Claims(), std::vector<MatchClaim>{Silver(match, race.silver[i])}) << "paid once";
    EXPECT_TRUE(SessionFlags::Of(order[i]->E()).isFromGame);
  }
}

// Three sizes times two transports give six tests. Silver is 25 for the player's own place and for
// each place below it, except that the last place gets 0: second of four is 3 * 25 = 75, third of
// four 2 * 25 = 50, fourth 0.
INSTANTIATE_TEST_SUITE_P(Sizes, SoloRaceTest,
                         ::testing::Combine(::testing::Values(SoloRace{2, {50, 0}, {"1등", "2등"}},
                                                              SoloRace{3, {75, 50, 0}, {"1등", "2등", "3등"}},
                                                              SoloRace{
                                                                  4, {100, 75, 50, 0}, {"1등", "2등", "3등", "4등"}}),
                                            ::testing::Values(Transport::InMemory, Transport::Enet)),
                         [](const auto& param) {
                           // GoogleTest accepts only unique names of letters, digits and
                           // underscores; this gives, for example, "3PlayersEnet".
                           return std::to_string(std::get<0>(param.param).players) + "Players" +
                                  (std::get<1>(param.param) == Transport::InMemory ? "InMemory" : "Enet");
                         });

// A team race of one (alice, red) against two (bob and carol, blue): the first finish decides.
struct TeamRace {
  // The test compares this with "alice" and takes any other name for bob, so carol can't be made
  // the finisher here.
  const char* finisher;
  std::vector<std::int32_t> silver;  // alice, bob, carol
  std::vector<std::string> titles;
};

// Only the race varies; the base is default-constructed and so keeps the fixture's own transport.
class TeamRaceTest : public MatchTest, public ::testing::WithParamInterface<TeamRace> {};

TEST_P(TeamRaceTest, TheFirstFinishDecidesForHisTeam) {
  // The team setting is passed with alice, who enters first; the others bring just their side.
  Client& alice = Enter("alice", {.team = true}, true, PlayerHelper::RED_TEAM);
  Client& bob = Enter("bob", {}, true, PlayerHelper::BLUE_TEAM);
  Client& carol = Enter("carol", {}, true, PlayerHelper::BLUE_TEAM);
  StartRace(alice);
  const std::string match = MatchOf(alice);
  // The window is opened and hidden again on each client while the race is undecided, so that the
  // same call after the decision can be seen to give another title.
  for (Client* client : {&alice, &bob, &carol}) {
    room.Run(*client, [client] { client->M().ShowExitWindow(); });
    EXPECT_EQ(client->Text("ExitWindow/Background/Title"), "탈주하시겠습니까?") << "a team race is never left freely";
    room.Run(*client, [client] { client->M().HideExitWindow(); });
  }
  Client& finisher = std::string(GetParam().finisher) == "alice" ? alice : bob;
  Finish(finisher);
  // One finish ends the match on all three clients, although two of them are still running.
  ASSERT_TRUE(room.StepUntil([&] { return AllOf([](Client& c) { return c.M().gameState == State::End; }); }));
  const std::vector<Client*> clients{&alice, &bob, &carol};
  for (std::size_t i = 0; i < clients.size(); ++i) {
    Client& client = *clients[i];
    EXPECT_EQ(client.Text("EndWindow/Background/Title"), GetParam().titles[i]) << client.Nick();
    EXPECT_EQ(client.Text("EndWindow/Background/Reward"), std::to_string(GetParam().silver[i])) << client.Nick();
    // A losing side claims nothing at all, not a claim of 0. When bob finishes, alice's list is
    // empty, while carol holds Silver(match, 50) without having finished herself.
    const std::vector<MatchClaim> expected = GetParam().silver[i] > 0
                                                 ? std::vector<MatchClaim>{Silver(match, GetParam().silver[i])}
                                                 : std::vector<MatchClaim>{};
    EXPECT_EQ(client.Claims(), expected) << client.Nick();
    room.Run(client, [&client] { client.M().ShowExitWindow(); });
    EXPECT_EQ(client.Text("ExitWindow/Background/Title"), "보상을 받고 나가시겠습니까?") << "decided";
  }
}

// Both rows pay out 100 in total: the single winner takes it whole, the pair takes 50 each.
INSTANTIATE_TEST_SUITE_P(Sides, TeamRaceTest,
                         ::testing::Values(TeamRace{"alice", {100, 0, 0}, {"승 리", "패 배", "패 배"}},
                                           TeamRace{"bob", {0, 50, 50}, {"패 배", "승 리", "승 리"}}),
                         [](const auto& param) {
                           return std::string(param.param.finisher) == "alice" ? "TheSingleWins" : "ThePairWins";
                         });

TEST_F(MatchTest, WhenTheClockRunsOutEveryPlayerIsPaidHisPlaceOnceTheSceneCloses) {
  Client& alice = Enter("alice");
  std::vector<Client*> players{&alice, &Enter("bob"), &Enter("carol"), &Enter("dave")};
  // The third argument makes erin a spectator; she is left out of the players list because her
  // expected claims differ.
  Client& erin = Enter("erin", {}, false);
  StartRace(alice);
  const std::string match = MatchOf(alice);
  // The step limit is derived from the play time plus three seconds, as the whole race clock has
  // to run down.
  ASSERT_TRUE(room.StepUntil([&] { return erin.Log().Heard("TimeOut"); },
                             test_support::ClientRoom::Frames(RacingNormalManager::RACING_PLAY_TIME + 3.0f)));
  // The wait above looks at erin's log alone; two more steps let the time-out reach the other
  // clients as well.
  room.Step(2);
  for (Client* client : InRoom()) {
    EXPECT_EQ(client->M().gameState, State::TimeOut) << client->Nick();
    EXPECT_TRUE(client->WindowShown("TimeOutWindow"));
    EXPECT_TRUE(client->Claims().empty()) << "nothing before the scene closes";
  }
  // Alice clicks first and alone, so that the counter can be caught at 1. Its total is 5, not 4:
  // the spectator counts among those who have to go back.
  Click(alice, "TimeOutWindow/Background/RoomButton");
  ASSERT_TRUE(room.StepUntil(
      [&] { return erin.Text("TimeOutWindow/Background/RoomButton/Text") == "대기실로 가기\n( 1 / 5 )"; }));
  for (Client* client : InRoom()) {
    if (client != &alice) Click(*client, "TimeOutWindow/Background/RoomButton");
  }
  ASSERT_TRUE(room.StepUntil([&] { return AllOf([](Client& c) { return c.Scene() == SceneNames::ROOM; }); }));
  for (Client* player : players) {
    // Nobody finished, so all four hold the first place and get the full 4 * 25 = 100 each, not a
    // share of it.
    EXPECT_EQ(player->Claims(), std::vector<MatchClaim>{Silver(match, 100)}) << player->Nick() << ": rank 1 of 4";
  }
  EXPECT_TRUE(erin.Claims().empty()) << "a spectator is paid nothing";
}

TEST_P(MatchTransportTest, LeaversPayWhatTheirStandingSaysAndTheLastOneLeftDraws) {
  Client& alice = Enter("alice");
  Client& bob = Enter("bob");
  Client& carol = Enter("carol");
  Client& erin = Enter("erin", {}, false);
  StartRace(alice);
  const std::string match = MatchOf(alice);
  Finish(alice);
  // One client for each standing: alice has finished, bob is still running, erin only watches.
  // Just the running one is asked whether he wants to desert.
  const std::vector<std::pair<Client*, std::string>> titles{
      {&alice, "보상을 받고 나가시겠습니까?"}, {&bob, "탈주하시겠습니까?"}, {&erin, "보상을 받고 나가시겠습니까?"}};
  for (const auto& [client, title] : titles) {
    room.Run(*client, [client] { client->M().ShowExitWindow(); });
    EXPECT_EQ(client->Text("ExitWindow/Background/Title"), title) << client->Nick();
  }
  Leave(alice);  // finished, undecided: paid her place on leaving, once
  ASSERT_TRUE(room.StepUntil([&] { return alice.Scene() == SceneNames::LOBBY; }));
  // First of three is worth 3 * 25 = 75. The amount stands although the match is still undecided
  // when she goes.
  EXPECT_EQ(alice.Claims(), std::vector<MatchClaim>{Silver(match, 75)});
  // A leaver is listed here even after finishing; what she claims depends on her finish, not on
  // this list.
  EXPECT_EQ(carol.M().dodgePlayers, std::vector<std::string>{"alice"});
  // Bob and carol are both still running, so alice's leaving decides nothing.
  EXPECT_NE(carol.M().gameState, State::End);

  Leave(bob);  // running, undecided: a desertion
  ASSERT_TRUE(room.StepUntil([&] { return bob.Scene() == SceneNames::LOBBY; }));
  // A desertion is its own kind of claim with an amount of 0, not a silver claim of 0.
  EXPECT_EQ(bob.Claims(), (std::vector<MatchClaim>{{match, MatchClaim::Kind::DodgeSilver, 0}}));
  ASSERT_TRUE(room.StepUntil([&] { return carol.M().gameState == State::End; })) << "one player left";
  EXPECT_EQ(carol.Text("EndWindow/Background/Title"), "무승부");
  EXPECT_EQ(carol.Text("EndWindow/Background/Reward"), "0");
  // The spectator's match ends as well, but she has no place, so her title stays empty.
  EXPECT_EQ(erin.Text("EndWindow/Background/Title"), "");
  EXPECT_EQ(erin.Text("EndWindow/Background/Reward"), "0");
  Leave(erin);
  ASSERT_TRUE(room.StepUntil([&] { return erin.Scene() == SceneNames::LOBBY; }));
  EXPECT_TRUE(carol.Claims().empty()) << "a draw pays nothing";
  EXPECT_TRUE(erin.Claims().empty()) << "a spectator is paid nothing";
  // The counts follow from who is still there: erin leaves last and just carol sees it, while
  // bob's leaving was seen by carol and erin.
  EXPECT_EQ(Toasts("관전자 erin님이 나갔습니다."), 1);
  EXPECT_EQ(Toasts("bob님이 나갔습니다."), 2);
}

TEST_F(MatchTest, TheNextMatchInTheRoomIsClaimedUnderItsOwnName) {
  Client& alice = Enter("alice");
  Client& bob = Enter("bob");
  std::vector<std::string> matches;
  Client* master = &alice;
  // The second round has to be started by bob, because winning the first made him the master;
  // hence the master pointer that changes at the end of the loop.
  for (int round = 0; round < 2; ++round) {
    StartRace(*master);
    // Read in each round once the race runs, as the second match has a name of its own.
    matches.push_back(MatchOf(alice));
    Finish(bob);  // bob wins, and leads the room from then on
    ASSERT_TRUE(room.StepUntil([&] { return bob.S().IsMasterClient(); }));
    for (Client* client : {&alice, &bob}) Click(*client, "EndWindow/Background/RoomButton");
    ASSERT_TRUE(room.StepUntil([&] { return AllOf([](Client& c) { return c.Scene() == SceneNames::ROOM; }); }));
    master = &bob;
  }
  EXPECT_NE(matches[0], matches[1]);
  // Claims pile up over both rounds in the order of the matches. Second and last of two is paid 0,
  // the winner 2 * 25 = 50.
  EXPECT_EQ(bob.Claims(), (std::vector<MatchClaim>{Silver(matches[0], 50), Silver(matches[1], 50)}))
      << "the master loads its scene before the server names the match";
  EXPECT_EQ(alice.Claims(), (std::vector<MatchClaim>{Silver(matches[0], 0), Silver(matches[1], 0)}));
}

TEST_F(MatchTest, AFinisherBackFromTheBackgroundWithoutANinjaLeavesWithHisPlace) {
  Client& alice = Enter("alice");
  Client& bob = Enter("bob");
  // Carol keeps the match undecided: with just alice left running, bob's finish would end it, and
  // the case would be a different one.
  Enter("carol");
  StartRace(alice);
  Finish(bob);
  // Pause and resume go in two separate Run calls, so that the client handles the one before the
  // other.
  room.Run(bob, [&] { bob.E().SetApplicationPaused(true); });
  room.Run(bob, [&] { bob.E().SetApplicationPaused(false); });
  ASSERT_TRUE(room.StepUntil([&] { return bob.Scene() == SceneNames::LOBBY; }));
  // The match name comes from alice, who is still in the match; bob's client is in the lobby by
  // now.
  EXPECT_EQ(bob.Claims(), std::vector<MatchClaim>{Silver(MatchOf(alice), 75)});
}

TEST_F(MatchTest, AFailureRespawnsOnlyTheClientsOwnNinjaAtItsSpawnPointAndEndsTheDarkness) {
  Client& alice = Enter("alice");
  Client& bob = Enter("bob");
  StartRace(alice);
  // The pointer is used again after the failure, so the test also relies on a respawn moving this
  // ninja and not replacing it.
  Ninja* own = bob.M().ninja.Get();
  ASSERT_NE(own, nullptr);
  const engine::Vec3 spawn = bob.M().mySpawnPoint;
  room.Run(bob, [&] {
    // Three units off the spawn point, far beyond the tolerance of 0.05 used below, so that the
    // way back can be told from standing still.
    own->Respawn(spawn + engine::Vec3{3.0f, 0.0f, 0.0f});
    platform::EventBus::Broadcast(GameEvent::MULTI_BLIND);
  });
  room.StepSeconds(0.2f);
  EXPECT_NE(bob.M().blindPanel->CurrentStateName(), "Default") << "a light trap darkens the screen";
  Ninja* aliceCopy = nullptr;  // alice's ninja as bob's client shows it
  for (engine::GameObject* root : bob.E().RootObjects()) {
    for (Ninja* ninja : root->GetComponentsInChildren<Ninja>()) {
      if (ninja->PlayerName == "alice") aliceCopy = ninja;
    }
  }
  ASSERT_NE(aliceCopy, nullptr);
  const engine::Vec3 aliceBefore = aliceCopy->transform().Position();
  room.Run(bob, [&] {
    // Both failures are reported in one Run on bob's client, so the outcome can differ only by
    // whose ninja it is.
    FailedObserver::GameFailed(aliceCopy);  // another client's ninja: not this client's to respawn
    FailedObserver::GameFailed(own);
  });
  EXPECT_NEAR(own->transform().Position().x, spawn.x, 0.05f);
  EXPECT_EQ(bob.M().blindPanel->CurrentStateName(), "Default");
  EXPECT_NEAR(aliceCopy->transform().Position().x, aliceBefore.x, 0.05f);
}

TEST_F(MatchTest, ASinglePlayerWhoFinishesDrawsAndIsNeverADeserter) {
  Client& alice = Enter("alice");
  StartRace(alice);
  // Asked before the finish: a player who runs alone already gets the reward question, where a
  // runner with opponents would be asked about deserting.
  room.Run(alice, [&] { alice.M().ShowExitWindow(); });
  EXPECT_EQ(alice.Text("ExitWindow/Background/Title"), "보상을 받고 나가시겠습니까?");
  room.Run(alice, [&] { alice.M().HideExitWindow(); });
  Finish(alice);
  // With one player, the first finish leaves nobody running and ends the match as a draw without
  // any claim.
  ASSERT_TRUE(room.StepUntil([&] { return alice.M().gameState == State::End; }));
  EXPECT_EQ(alice.Text("EndWindow/Background/Title"), "무승부");
  EXPECT_TRUE(alice.Claims().empty());
}

}  // namespace
}  // namespace game::testing
