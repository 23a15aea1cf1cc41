/*
 * Follows what lobby members are told about rooms: which rooms are listed, with which properties
 * and counts, and how changes reach them. Clients act through their service, the world is stepped
 * until the server's answer arrives, and the recorder keeps the callbacks and the latest room list
 * for the checks. The tests run over both the in-memory and the ENet transport.
 */
#include <gtest/gtest.h>

#include "tests/platform/multiplayer/MultiplayerFixture.h"

namespace platform::multiplayer::testing {
namespace {

using protocol::Value;

RoomOptions NormalRoom(std::uint8_t capacity, int mode) {
  RoomOptions options;
  // Two places are added to the capacity, so NormalRoom(4, 0) is listed with maxPlayers 6.
  options.MaxPlayers = static_cast<std::uint8_t>(capacity + 2);
  options.CleanupCacheOnLeave = false;
  options.CustomRoomProperties = {{"mode", Value(std::int32_t{mode})},
                                  {"players", Value(std::int32_t{1})},
                                  {"map", Value(std::int32_t{0})},
                                  {"isTrap", Value(false)},
                                  {"isTeam", Value(true)},
                                  {"banned", Value("")},
                                  {"note", Value("not listed")}};
  // "note" is left out and "password" is named without being set, so a lobby member sees six
  // properties of this room.
  options.CustomRoomPropertiesForLobby = {"mode", "players", "map", "isTrap", "isTeam", "banned", "password"};
  return options;
}

using LobbyTest = MultiplayerTest;

TEST_P(LobbyTest, ClientsOfDifferentVersionsNeverMeet) {
  auto& kim = InRoom("kim", "kim의 방", true, NormalRoom(4, 0));
  auto& park = Connected("park", "1.0");
  auto& lee = Connected("lee", "1.1");
  park.S().JoinLobby();
  lee.S().JoinLobby();
  ASSERT_TRUE(World().StepUntil([&] { return park.recorder.rooms.size() == 1 && lee.recorder.Has("JoinedLobby"); }));
  // Nothing can be awaited for a list that must not come, so these extra steps give a wrongly sent
  // one time to arrive.
  World().Step(20);
  EXPECT_TRUE(lee.recorder.rooms.empty());
  // kim and park are counted together and lee alone, so the counts are kept apart by version as
  // well.
  EXPECT_EQ(park.S().CountOfPlayers(), 2);
  EXPECT_EQ(lee.S().CountOfPlayers(), 1);
  EXPECT_EQ(lee.S().CountOfRooms(), 0);

  lee.S().JoinRoom("kim의 방");
  ASSERT_TRUE(World().StepUntil([&] { return lee.recorder.lastError != ErrorCode::Ok; }));
  EXPECT_EQ(lee.recorder.lastError, ErrorCode::GameVersionMismatch);
  ASSERT_TRUE(lee.S().InLobby()) << "a failed join leaves the lobby as it was";
  JoinRandomRoomParams any;
  lee.S().JoinRandomRoom(any);
  ASSERT_TRUE(World().StepUntil([&] { return lee.recorder.Has("JoinRandomFailed NoMatchFound"); }));
  EXPECT_EQ(kim.S().CurrentRoom()->PlayerCount(), 1);
}

TEST_P(LobbyTest, TheLobbyListsRoomsWithTheirListedPropertiesAndFollowsChanges) {
  auto& watcher = Connected("watcher");
  watcher.S().JoinLobby();
  ASSERT_TRUE(World().StepUntil([&] { return watcher.S().InLobby(); }));
  auto& host = InRoom("host", "racing room", true, NormalRoom(4, 0));
  auto& other = InRoom("other", "survival room", true, NormalRoom(2, 1));
  ASSERT_TRUE(World().StepUntil([&] { return watcher.recorder.rooms.size() == 2; }));

  // This refers into the recorder's map, so it is read before the world is stepped again, when the
  // entry may be changed or removed.
  const RoomInfo& racing = watcher.recorder.rooms.at("racing room");
  EXPECT_EQ(racing.maxPlayers, 6);
  EXPECT_EQ(racing.playerCount, 1);
  EXPECT_TRUE(racing.isOpen);
  EXPECT_FALSE(racing.hasPassword);
  EXPECT_EQ(racing.properties.size(), 6u) << "listed keys only; 'note' is not listed and 'password' never is";
  EXPECT_FALSE(racing.properties.contains("note"));
  EXPECT_EQ(watcher.recorder.rooms.at("survival room").properties.at("mode"), Value(std::int32_t{1}));

  // A member joins, a listed property changes, a room closes: the list follows.
  auto& guest = InRoom("guest", "racing room", false);
  host.S().CurrentRoom()->SetCustomProperties({{"map", Value(std::int32_t{3})}});
  other.S().CurrentRoom()->SetIsOpen(false);
  // Closing "survival room" takes it off the list, which is why one room is expected here although
  // nobody left the other.
  ASSERT_TRUE(World().StepUntil([&] {
    const auto& rooms = watcher.recorder.rooms;
    return rooms.size() == 1 && rooms.contains("racing room") && rooms.at("racing room").playerCount == 2 &&
           rooms.at("racing room").properties.at("map") == Value(std::int32_t{3});
  }));

  // Counts of this version: everyone online, three in rooms.
  EXPECT_TRUE(
      World().StepUntil([&] { return watcher.S().CountOfPlayers() == 4 && watcher.S().CountOfPlayersInRooms() == 3; }));
  // The closed room is off the list but still counts as a room, since its host is in it.
  EXPECT_EQ(watcher.S().CountOfRooms(), 2);

  // An unlisted property changes nothing in the lobby.
  watcher.recorder.Clear();
  host.S().CurrentRoom()->SetCustomProperties({{"note", Value("still not listed")}});
  World().Step(30);
  EXPECT_TRUE(watcher.recorder.StartingWith("RoomList").empty());

  // Everyone leaves: the room is removed from the list.
  guest.S().LeaveRoom();
  host.S().LeaveRoom();
  ASSERT_TRUE(World().StepUntil([&] { return watcher.recorder.Has("RoomList racing room(removed)"); }));
  EXPECT_TRUE(watcher.recorder.rooms.empty());
  // The one player left in a room is other, in the closed "survival room".
  EXPECT_TRUE(World().StepUntil([&] { return watcher.S().CountOfPlayersInRooms() == 1; }));
}

TEST_P(LobbyTest, RoomListChangesAreGatheredIntoOnePush) {
  auto& watcher = Connected("watcher");
  watcher.S().JoinLobby();
  auto& host = InRoom("host", "room", true, NormalRoom(4, 0));
  ASSERT_TRUE(World().StepUntil([&] { return watcher.recorder.rooms.size() == 1; }));
  // Lets pushes from creating the room arrive before the recorder is cleared, or they would be
  // counted below.
  World().Step(30);
  watcher.recorder.Clear();
  // The five changes go out without a step between them, so they fall close enough together to be
  // gathered.
  for (int map = 1; map <= 5; ++map) host.S().CurrentRoom()->SetCustomProperties({{"map", Value(std::int32_t{map})}});
  // The lookup with at() relies on Clear leaving the room list in place; it throws if "room" is
  // absent.
  ASSERT_TRUE(World().StepUntil(
      [&] { return watcher.recorder.rooms.at("room").properties.at("map") == Value(std::int32_t{5}); }));
  // The final value may arrive before a surplus push does, so the count is taken some steps later.
  World().Step(30);
  EXPECT_EQ(watcher.recorder.StartingWith("RoomList").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Transports, LobbyTest, ::testing::Values(Transport::InMemory, Transport::Enet), TransportName);

}  // namespace
}  // namespace platform::multiplayer::testing
