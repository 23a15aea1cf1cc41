#include <gtest/gtest.h>

#include <optional>

#include "common/room_keys/RoomKeys.h"

namespace common::room_keys::testing {
namespace {

TEST(RoomKeysTest, OnlyThePasswordAndTheBanListAreReserved) {
  const std::pair<std::string_view, bool> cases[] = {
      {"password", true}, {"banned", true}, {"Password", false}, {"password ", false},
      {"mode", false},    {"C0", false},    {"", false},
  };
  for (const auto& [key, reserved] : cases) EXPECT_EQ(IsReserved(key), reserved) << key;
}

// The team a member takes for itself, which the server holds its writes to: the nickname's
// FNV-1a hash in solo rooms (the game's solo "teams"), the actor's parity in team rooms.
TEST(RoomKeysTest, AMembersOwnTeamIsTheNicknameHashOrTheActorParity) {
  EXPECT_EQ(TeamFor(false, 5, ""), static_cast<std::int32_t>(2166136261u));  // the FNV offset basis
  EXPECT_EQ(TeamFor(false, 5, "a"), static_cast<std::int32_t>(0xE40C292Cu));
  EXPECT_EQ(TeamFor(false, 6, "foobar"), static_cast<std::int32_t>(0xBF9CF968u));
  EXPECT_EQ(TeamFor(true, 3, "a"), 1);
  EXPECT_EQ(TeamFor(true, 4, "a"), 0);
}

// Loading these scenes begins a match of their kind; any other scene, the waiting room's
// included, begins none.
TEST(RoomKeysTest, MatchScenesNameTheirKind) {
  const std::pair<std::string_view, std::optional<MatchKind>> cases[] = {
      {"RacingNormalScene", MatchKind::Racing},
      {"RacingRankScene", MatchKind::Ranked},
      {"SurvivalNormalScene", MatchKind::Survival},
      {"RoomScene", std::nullopt},
      {"LobbyScene", std::nullopt},
      {"racingnormalscene", std::nullopt},
  };
  for (const auto& [scene, kind] : cases) {
    const MatchScene* match = FindMatchScene(scene);
    ASSERT_EQ(match != nullptr, kind.has_value()) << scene;
    if (match != nullptr) {
      EXPECT_EQ(match->kind, *kind) << scene;
    }
  }
  EXPECT_TRUE(IsServerWritten("matchId"));
  EXPECT_FALSE(IsServerWritten("map"));
  EXPECT_EQ(ModeName(0), "Racing");
  EXPECT_EQ(ModeName(1), "Survival");
  EXPECT_EQ(ModeName(7), "Racing");
}

}  // namespace
}  // namespace common::room_keys::testing
