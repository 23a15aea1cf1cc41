/*
 * Checks which rooms a client may enter, by name or by random search, and which failure it is told
 * otherwise. Creators set up rooms whose properties decide the outcome (rating, account id,
 * password, ban list), then other clients try to join and the recorder shows the answer. Requests
 * are answered later, so a test steps the world until the callback or state it needs appears.
 * Ranked tests create and search in the same SQL-filter lobby, where the filter text is compared
 * with the rooms' C0 and C1. The tests run over both transports.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/platform/multiplayer/MultiplayerFixture.h"

namespace platform::multiplayer::testing {
namespace {

using protocol::Value;

// Creating and searching must both name this lobby.
const Lobby RANK_LOBBY{"rank", protocol::LobbyType::SqlFilter};

// C0 and C1 are the properties RankSearch filters on, so their names and types have to match the
// filter: an integer rating and a text id. With two places, a room is full after one opponent
// joins.
RoomOptions RankRoom(int rating, const std::string& id) {
  RoomOptions options;
  options.MaxPlayers = 2;
  options.CustomRoomProperties = {{"C0", Value(std::int32_t{rating})},
                                  {"C1", Value(id)},
                                  {"map", Value(std::int32_t{3})},
                                  {"isTeam", Value(false)},
                                  {"isTrap", Value(false)}};
  options.CustomRoomPropertiesForLobby = {"C0", "C1", "map", "isTeam", "isTrap"};
  return options;
}

// The search a ranked player sends (the filter text as the game writes it).
JoinRandomRoomParams RankSearch(int rating, const std::string& id) {
  JoinRandomRoomParams params;
  params.TypedLobby = RANK_LOBBY;
  params.ExpectedMaxPlayers = 2;
  params.MatchingType = MatchmakingMode::Random;
  // Both bounds are strict. For rating 1000 and id "me" the filter is C0 > 850 AND C0 < 1150 AND
  // C1 != "me", so 851 and 1149 fit while 850 and 1150 do not.
  params.SqlLobbyFilter = "C0 > " + std::to_string(rating - 150) + " AND C0 < " + std::to_string(rating + 150) +
                          " AND C1 != \"" + id + "\"";
  return params;
}

using MatchmakingTest = MultiplayerTest;

// One room is prepared for each kind of refusal, then kim tries them in turn from the same
// connection. The room names and nicknames belong together with the cases below, so changing one
// side changes the expected code.
TEST_P(MatchmakingTest, EveryJoinFailureHasItsOwnCode) {
  RoomOptions two;
  two.MaxPlayers = 2;
  InRoom("full-a", "full", true, two);
  InRoom("full-b", "full", false);
  auto& closer = InRoom("closer", "closed", true);
  closer.S().CurrentRoom()->SetIsOpen(false);
  RoomOptions locked;
  locked.CustomRoomProperties = {{"password", Value("1234")}};
  InRoom("locker", "locked", true, locked);
  RoomOptions banning;
  banning.CustomRoomProperties = {{"banned", Value("kim,lee,")}};
  InRoom("bouncer", "banning", true, banning);
  InRoom("old", "old version", true);
  // Closing the room was requested without waiting for a result, so some steps pass before anyone
  // tries to join it.
  World().Step(5);
  auto& other = Connected("other", "0.9");
  other.S().CreateRoom("old version", {});  // the same name exists for another version only
  ASSERT_TRUE(World().StepUntil([&] { return other.recorder.Has("CreatedRoom"); }));

  struct Case {
    const char* what;
    std::function<void(MultiplayerService&)> attempt;
    const char* expected;
  };
  const Case cases[] = {
      {"no such room", [](MultiplayerService& s) { s.JoinRoom("nowhere"); }, "JoinRoomFailed GameDoesNotExist"},
      {"full", [](MultiplayerService& s) { s.JoinRoom("full"); }, "JoinRoomFailed GameFull"},
      {"closed", [](MultiplayerService& s) { s.JoinRoom("closed"); }, "JoinRoomFailed GameClosed"},
      {"wrong password", [](MultiplayerService& s) { s.JoinRoom("locked", "4321"); }, "JoinRoomFailed WrongPassword"},
      {"no password", [](MultiplayerService& s) { s.JoinRoom("locked"); }, "JoinRoomFailed WrongPassword"},
      {"banned", [](MultiplayerService& s) { s.JoinRoom("banning"); }, "JoinRoomFailed Banned"},
      {"duplicate name", [](MultiplayerService& s) { s.CreateRoom("full", {}); },
       "CreateRoomFailed GameIdAlreadyExists"},
      {"capacity past the limit",
       [](MultiplayerService& s) {
         RoomOptions huge;
         huge.MaxPlayers = 200;
         s.CreateRoom("huge", huge);
       },
       "CreateRoomFailed InvalidArgument"},
  };
  auto& lee = Connected("lee", "0.9");
  // The nickname matters: it stands in the ban list "kim,lee," of the room "banning".
  auto& kim = Connected("kim");
  for (const Case& c : cases) {
    // The recorder is emptied for each case because the check below compares all its lines with a
    // single expected one; an extra callback fails the case too.
    kim.recorder.Clear();
    c.attempt(kim.S());
    ASSERT_TRUE(World().StepUntil([&] { return !kim.recorder.lines.empty(); })) << c.what;
    EXPECT_EQ(kim.recorder.lines, std::vector<std::string>{c.expected}) << c.what;
    // A refusal has to bring the client back to this state, from which the next case starts.
    EXPECT_EQ(kim.S().NetworkClientState(), ClientState::ConnectedToMaster) << c.what;
  }
  // The room is also full, but for a client of another version the version mismatch is the answer
  // given, not GameFull.
  lee.S().JoinRoom("full");
  ASSERT_TRUE(World().StepUntil([&] { return !lee.recorder.StartingWith("JoinRoomFailed").empty(); }));
  EXPECT_TRUE(lee.recorder.Has("JoinRoomFailed GameVersionMismatch"));

  // The right password, and a nickname that only starts like a banned one, get in.
  auto& le = Connected("le");
  kim.S().JoinRoom("locked", "1234");
  le.S().JoinRoom("banning");
  EXPECT_TRUE(World().StepUntil([&] { return kim.S().InRoom() && le.S().InRoom(); }));
}

// A ranked room's "C1" is its creator's account id as the ticket says, whatever the creator
// wrote: the search leaves out the searcher's own rooms by that id.
TEST_P(MatchmakingTest, RankedSearchTakesCreatorsStrictlyWithinTheBandAndNeverOnesOwnRoom) {
  struct Creator {
    const char* id;
    int rating;
  };
  std::vector<TestClient*> creators;
  // Two ratings lie exactly on the edges of the band around 1000; the third is inside it, so its
  // creator's id alone can rule it out.
  for (const Creator& creator : {Creator{"at-850", 850}, Creator{"at-1150", 1150}, Creator{"me", 1000}}) {
    auto& client = Connected(creator.id, "1.0", creator.id);
    creators.push_back(&client);
    // The name is empty and the id is deliberately false, so the checks below show that the server
    // supplies both.
    client.S().CreateRoom("", RankRoom(creator.rating, "someone-else"), RANK_LOBBY);
    ASSERT_TRUE(World().StepUntil([&] { return client.S().InRoom(); }));
    EXPECT_EQ(client.S().CurrentRoom()->Name().size(), 16u) << "the server names ranked rooms";
    EXPECT_EQ(*client.S().CurrentRoom()->Property("C1"), Value(creator.id)) << "the server writes the creator's id";
  }
  // The creator cannot change it afterwards either.
  ASSERT_TRUE(creators.back()->S().CurrentRoom()->SetCustomProperties({{"C1", Value("someone-else")}}));
  // SetCustomProperties returned true because the request was accepted locally; the server's
  // refusal comes later and shows up in the log.
  ASSERT_TRUE(World().StepUntil(
      [&] { return LogLinesContaining("SetProperties refused (OperationDenied: the server writes 'C1'") == 1; }));
  // "me" searches: its own room is not a candidate, nor are the edges.
  auto& me = Connected("me-searching");
  // No room passes: 850 > 850 and 1150 < 1150 are false, and the room rated 1000 carries the
  // excluded id "me".
  me.S().JoinRandomRoom(RankSearch(1000, "me"));
  ASSERT_TRUE(World().StepUntil([&] { return !me.recorder.StartingWith("JoinRandomFailed").empty(); }));
  EXPECT_TRUE(me.recorder.Has("JoinRandomFailed NoMatchFound"));
  // (That room would suit anyone else.)
  creators.back()->S().LeaveRoom();

  // Creators at 851 and 1149 are found.
  std::set<std::string> joined;
  for (const Creator& creator : {Creator{"at-851", 851}, Creator{"at-1149", 1149}}) {
    auto& client = Connected(creator.id, "1.0", creator.id);
    client.S().CreateRoom("", RankRoom(creator.rating, creator.id), RANK_LOBBY);
    ASSERT_TRUE(World().StepUntil([&] { return client.S().InRoom(); }));
  }
  for (const char* searcher : {"s1", "s2"}) {
    auto& client = Connected(searcher);
    client.S().JoinRandomRoom(RankSearch(1000, searcher));
    ASSERT_TRUE(World().StepUntil([&] { return client.S().InRoom(); })) << searcher;
    const protocol::Value* creatorId = client.S().CurrentRoom()->Property("C1");
    ASSERT_NE(creatorId, nullptr);
    // Which searcher gets which room is random, so the ids are collected in a set. The first
    // searcher fills its room, which leaves the other one for the second.
    joined.insert(*creatorId->GetString());
    EXPECT_EQ(client.S().CurrentRoom()->PlayerCount(), 2);
  }
  EXPECT_EQ(joined, (std::set<std::string>{"at-851", "at-1149"}));

  // Both found rooms are now full: the next search finds nothing again.
  auto& late = Connected("late");
  // The edge rooms at 850 and 1150 still have a free place, but they stay outside the band, so a
  // full room is the sole kind that matches.
  late.S().JoinRandomRoom(RankSearch(1000, "late"));
  ASSERT_TRUE(World().StepUntil([&] { return !late.recorder.StartingWith("JoinRandomFailed").empty(); }));
  EXPECT_TRUE(late.recorder.Has("JoinRandomFailed NoMatchFound"));
}

TEST_P(MatchmakingTest, AFilterThatDoesNotParseIsAnErrorNotANoMatch) {
  auto& creator = Connected("creator");
  creator.S().CreateRoom("", RankRoom(1000, "creator"), RANK_LOBBY);
  auto& searcher = Connected("searcher");
  JoinRandomRoomParams broken = RankSearch(1000, "searcher");
  // The doubled AND breaks the syntax. The creator's room fits the intact filter, so the later
  // search shows that the text was at fault and not a lack of rooms.
  broken.SqlLobbyFilter = "C0 > 850 AND AND C1 != 'x'";
  searcher.S().JoinRandomRoom(broken);
  ASSERT_TRUE(World().StepUntil([&] { return !searcher.recorder.StartingWith("JoinRandomFailed").empty(); }));
  EXPECT_TRUE(searcher.recorder.Has("JoinRandomFailed InvalidFilter"));
  // The server is fine and the same search with a good filter works.
  searcher.S().JoinRandomRoom(RankSearch(1000, "searcher"));
  EXPECT_TRUE(World().StepUntil([&] { return searcher.S().InRoom(); }));
}

TEST_P(MatchmakingTest, PasswordAndBanAreEnforcedByTheServer) {
  auto& watcher = Connected("watcher");
  watcher.S().JoinLobby();
  RoomOptions options;
  options.CustomRoomProperties = {{"password", Value("s3cret")}, {"banned", Value("")}};
  // Listing "password" does not publish it: the watcher sees hasPassword, and even the master's
  // own copy of the properties lacks the value.
  options.CustomRoomPropertiesForLobby = {"password", "banned"};
  auto& master = InRoom("master", "private", true, options);
  ASSERT_TRUE(World().StepUntil([&] { return watcher.recorder.rooms.contains("private"); }));
  EXPECT_TRUE(watcher.recorder.rooms.at("private").hasPassword);
  EXPECT_FALSE(watcher.recorder.rooms.at("private").properties.contains("password"));
  EXPECT_FALSE(master.S().CurrentRoom()->CustomProperties().contains("password"));
  EXPECT_TRUE(master.S().CurrentRoom()->HasPassword());

  auto& lee = Connected("lee");
  lee.S().JoinRoom("private", "s3cret");
  ASSERT_TRUE(World().StepUntil([&] { return lee.S().InRoom() && master.S().CurrentRoom()->PlayerCount() == 2; }));
  // Kicking: the master bans the nickname; lee leaves and cannot come back.
  master.S().CurrentRoom()->SetCustomProperties({{"banned", Value("lee,")}});
  // Seeing the new property at lee proves the ban is in force before lee leaves and tries again.
  // The ban by itself does not remove a member who is already inside.
  ASSERT_TRUE(World().StepUntil([&] { return lee.recorder.Has("RoomProperties banned=\"lee,\""); }));
  lee.S().LeaveRoom();
  ASSERT_TRUE(World().StepUntil([&] { return lee.recorder.Has("LeftRoom"); }));
  // The password is right this time, so the refusal can come from the ban alone.
  lee.S().JoinRoom("private", "s3cret");
  ASSERT_TRUE(World().StepUntil([&] { return lee.recorder.Has("JoinRoomFailed Banned"); }));
  // A random join never lands in a room with a password.
  JoinRandomRoomParams any;
  auto& drifter = Connected("drifter");
  // The private room is the only one this test creates, so finding no match means that it was
  // passed over.
  drifter.S().JoinRandomRoom(any);
  ASSERT_TRUE(World().StepUntil([&] { return drifter.recorder.Has("JoinRandomFailed NoMatchFound"); }));
}

INSTANTIATE_TEST_SUITE_P(Transports, MatchmakingTest, ::testing::Values(Transport::InMemory, Transport::Enet),
                         TransportName);

}  // namespace
}  // namespace platform::multiplayer::testing
