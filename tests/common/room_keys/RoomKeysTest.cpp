#include <gtest/gtest.h>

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

}  // namespace
}  // namespace common::room_keys::testing
