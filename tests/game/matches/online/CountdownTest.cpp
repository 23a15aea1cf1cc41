// The master's countdowns as every client hears them, with and without a trap phase, and the
// master change that hands them on in each state.
#include "tests/game/matches/online/MatchFixture.h"

namespace game::testing {
namespace {

std::vector<std::string> Countdown(const std::string& name, int from, int to) {
  std::vector<std::string> lines;
  for (int i = from; i >= to; --i) lines.push_back(name + " " + std::to_string(i));
  return lines;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_P(MatchTransportTest, WithoutATrapPhaseTheStartCountsFiveToZeroThenTheClockRuns) {
  Client& alice = Enter("alice");
  Client& bob = Enter("bob");
  Load(alice);
  ASSERT_TRUE(room.StepUntil([&] { return bob.Log().Heard("OnGameTimer 178"); }));
  const std::vector<std::string> expected =
      Join({{"InitGame"}, Countdown("OnInitTimer", 5, 0), Countdown("OnGameTimer", 180, 178)});
  for (Client* client : {&alice, &bob}) {
    EXPECT_EQ(client->Log().lines, expected) << client->Nick();
    EXPECT_EQ(client->M().gameState, State::Play);
    EXPECT_EQ(client->Text("Panel/Timer"), "178");
    EXPECT_TRUE(client->M().IsGameStarted()) << "the start line opened at 0";
    ASSERT_NE(client->M().ninja.Get(), nullptr);
    EXPECT_EQ(client->M().ninja->PlayerName, client->Nick());
  }
  EXPECT_FALSE(MatchOf(alice).empty()) << "the room server names the match at its start";
  EXPECT_EQ(MatchOf(alice), MatchOf(bob)) << "both name the match the server announced";
}

TEST_F(MatchTest, ATrapPhaseCountsFifteenToZeroBeforeTheStartAndWatchersSeeItToo) {
  Client& alice = Enter("alice", {.trap = true});
  Client& bob = Enter("bob");
  Client& erin = Enter("erin", {}, false);
  Load(alice);
  ASSERT_TRUE(room.StepUntil([&] { return bob.Log().Heard("OnTrapTimer 14"); }));
  EXPECT_EQ(bob.M().gameState, State::Trap);
  EXPECT_EQ(bob.Text("Message"),
            "<size=100>함정 설치</size>\n<size=200>14</size>\n\b<size=60>방향키: 좌우 반전\n공격키: 함정 설치</size>");
  EXPECT_EQ(erin.Text("Message"), "<size=100>함정 설치</size>\n<size=200>14</size>");
  EXPECT_EQ(erin.M().spectatorHelper->SpecMode, SpectatorHelper::Mode::Free);
  EXPECT_EQ(bob.M().ninja.Get(), nullptr) << "no ninja before the start countdown";
  ASSERT_TRUE(room.StepUntil([&] { return bob.Log().Heard("OnGameTimer 180"); }, 1500));
  const std::vector<std::string> expected =
      Join({Countdown("OnTrapTimer", 15, 0), {"InitGame"}, Countdown("OnInitTimer", 5, 0), {"OnGameTimer 180"}});
  for (Client* client : {&alice, &bob, &erin}) EXPECT_EQ(client->Log().lines, expected) << client->Nick();
  EXPECT_NE(bob.M().ninja.Get(), nullptr);
  EXPECT_EQ(erin.M().ninja.Get(), nullptr) << "a watcher gets no ninja";
}

TEST_F(MatchTest, WithATrapPhaseTheTrapsGoThirtySecondsBeforeTheEnd) {
  Client& alice = Enter("alice", {.trap = true});
  Client& bob = Enter("bob");
  Load(alice);
  const std::vector<std::pair<int, std::string>> messages{{36, ""},
                                                          {35, "<size=100>5초 뒤에\n함정이 모두 제거됩니다</size>"},
                                                          {31, "<size=100>1초 뒤에\n함정이 모두 제거됩니다</size>"},
                                                          {30, "<size=100>함정이 모두 제거되었습니다</size>"},
                                                          {26, "<size=100>함정이 모두 제거되었습니다</size>"},
                                                          {25, ""}};
  for (const auto& [clock, message] : messages) {
    const std::string line = "OnGameTimer " + std::to_string(clock);
    ASSERT_TRUE(room.StepUntil([&] { return bob.Log().Heard(line); }, test_support::ClientRoom::Frames(200.0f)));
    EXPECT_EQ(bob.Text("Message"), message) << clock;
    EXPECT_EQ(alice.Text("Message"), message) << clock;
  }
}

// The master hands over in a state; the new master goes on from the last value it heard,
// which it announces once more ("InitTimer" sends InitGame again, which nobody heeds).
struct HandOver {
  const char* name;
  const char* at;                     // the master goes once the new master heard this
  std::vector<std::string> expected;  // what the new master hears and says, to its last line
};

class MasterChangeTest : public MatchTest, public ::testing::WithParamInterface<HandOver> {};

TEST_P(MasterChangeTest, TheNewMasterGoesOnFromTheLastAnnouncement) {
  Client& alice = Enter("alice");
  Client& bob = Enter("bob");
  Enter("carol");
  Load(alice);
  ASSERT_TRUE(room.StepUntil([&] { return bob.Log().Heard(GetParam().at); }));
  // The master's application goes to the background: it hands the room to the next player.
  room.Run(alice, [&] { alice.E().SetApplicationPaused(true); });
  ASSERT_TRUE(room.StepUntil([&] { return bob.Log().Heard(GetParam().expected.back()); }));
  EXPECT_TRUE(bob.S().IsMasterClient());
  EXPECT_EQ(bob.Log().lines, GetParam().expected);
  EXPECT_EQ(Toasts("방장이 변경됐습니다."), 3) << "every client is told";
  // Back from the background (within the match's keep-alive) with its ninja: it plays on.
  room.Run(alice, [&] { alice.E().SetApplicationPaused(false); });
  room.StepSeconds(1.0f);
  ASSERT_TRUE(alice.S().InRoom()) << Errors();
  EXPECT_NE(alice.M().ninja.Get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    States, MasterChangeTest,
    ::testing::Values(
        HandOver{"Ready", "OnInitTimer 3",
                 Join({{"InitGame"}, Countdown("OnInitTimer", 5, 3), {"InitGame"}, Countdown("OnInitTimer", 3, 2)})},
        HandOver{"Play", "OnGameTimer 179",
                 Join({{"InitGame"},
                       Countdown("OnInitTimer", 5, 0),
                       Countdown("OnGameTimer", 180, 179),
                       Countdown("OnGameTimer", 179, 178)})}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(MatchTest, AMasterGoneBeforeItsFirstAnnouncementLeavesTheNewMasterToStartThePlayAtOnce) {
  Client& alice = Enter("alice");
  Client& bob = Enter("bob");
  Client& carol = Enter("carol");
  // Alice loads the match but never runs a frame of it (her main thread stalls), then drops.
  room.Run(alice, [&] { alice.S().LoadLevel(SceneNames::RACING_NORMAL); });
  std::unique_ptr<test_support::RoomClient> stalled = room.Detach(alice);
  ASSERT_TRUE(room.StepUntil([&] { return bob.Manager() != nullptr && carol.Manager() != nullptr; }));
  room.Step(2);
  EXPECT_EQ(bob.M().gameState, State::Wait);
  stalled.reset();
  ASSERT_TRUE(room.StepUntil([&] { return carol.Log().Heard("OnGameTimer 179"); }));
  const std::vector<std::string> expected{"InitGame", "OnInitTimer 0", "OnGameTimer 180", "OnGameTimer 179"};
  EXPECT_EQ(bob.Log().lines, expected);
  EXPECT_EQ(carol.Log().lines, expected);
  EXPECT_TRUE(carol.M().IsGameStarted());
  EXPECT_EQ(carol.M().dodgePlayers, std::vector<std::string>{"alice"});
  EXPECT_EQ(carol.M().gameState, State::Play) << "two of three starters still run: not decided";
}

}  // namespace
}  // namespace game::testing
