/*
 * Tests how a member's team number, player flag and level are read from its custom properties,
 * including missing and wrongly typed ones. Members join over the fixture's in-memory server and
 * are examined as the local client sees them, so each property has made the trip through the room
 * first. The hash test needs no room, but its values matter to the others because a solo game uses
 * the name's hash as the team number.
 */
#include <gtest/gtest.h>

#include "game/rooms/PlayerHelper.h"
#include "game/rooms/RoomHelper.h"
#include "tests/game/rooms/RoomFixture.h"

namespace game::testing {
namespace {

// The hash is computed as 32 unsigned bits and returned as a signed number with the same bits:
// 0xE40C292C for "a" comes back as -468965076. Hence the cast of each expected value.
TEST(NicknameHashTest, IsThe32BitFnv1aOfTheUtf8Bytes) {
  struct Case {
    const char* name;
    std::uint32_t hash;
  };
  const Case cases[] = {
      {"", 2166136261u},   // the offset basis
      {"a", 0xE40C292Cu},  // published FNV-1a test vectors
      {"foobar", 0xBF9CF968u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlayerHelper::NicknameHash(c.name), static_cast<std::int32_t>(c.hash)) << c.name;
  }
  EXPECT_EQ(PlayerHelper::NicknameHash("닌자"), PlayerHelper::NicknameHash("닌자"));
  EXPECT_NE(PlayerHelper::NicknameHash("kim"), PlayerHelper::NicknameHash("kin"));
  // The same letters in another order must differ, which a plain sum of the bytes would not
  // achieve.
  EXPECT_NE(PlayerHelper::NicknameHash("ab"), PlayerHelper::NicknameHash("ba"));
}

using PlayerHelperTest = RoomFixture;

TEST_F(PlayerHelperTest, TeamNumbersFollowTheRules) {
  CreateRoom(6);
  MultiplayerClient& blue = Join("blue", {{"team", Value(std::int32_t{1})}});
  MultiplayerClient& plain = Join("plain");
  // This member has a property but no team, which reads as team 0, while "plain" has no properties
  // and reads as NO_TEAM. The level is there only to make that difference.
  MultiplayerClient& other = Join("other", {{"level", Value(std::int32_t{4})}});

  EXPECT_EQ(PlayerHelper::GetTeamNumber(false, nullptr), PlayerHelper::NO_TEAM);
  EXPECT_EQ(PlayerHelper::GetTeamNumber(true, nullptr), PlayerHelper::NO_TEAM);
  EXPECT_EQ(PlayerHelper::GetTeamNumber(true, &Seen(blue)), PlayerHelper::NicknameHash("blue")) << "solo: the hash";
  EXPECT_EQ(PlayerHelper::GetTeamNumber(false, &Seen(blue)), 1);
  EXPECT_EQ(PlayerHelper::GetTeamNumber(false, &Seen(plain)), PlayerHelper::NO_TEAM) << "no properties at all";
  EXPECT_EQ(PlayerHelper::GetTeamNumber(false, &Seen(other)), 0) << "properties but no team";
  EXPECT_TRUE(PlayerHelper::IsBlueTeam(&Seen(blue)));
  EXPECT_FALSE(PlayerHelper::IsRedTeam(&Seen(blue)));
  EXPECT_TRUE(PlayerHelper::IsRedTeam(&Seen(other)));
  EXPECT_FALSE(PlayerHelper::IsRedTeam(nullptr));

  // The local member without a team writes team 0 for itself; another member's is not written.
  SetLocal({{"level", Value(std::int32_t{2})}});
  // The call returns 0 at once, but the property it writes shows up only after a round trip to the
  // server, so the test waits for it.
  EXPECT_EQ(PlayerHelper::GetTeamNumber(false, Local().LocalPlayer()), 0);
  ASSERT_TRUE(StepUntil([&] { return Local().LocalPlayer()->Property("team") != nullptr; }));
  EXPECT_EQ(*Local().LocalPlayer()->Property("team"), Value(std::int32_t{0}));
  // Ten frames give a mistaken write for the other member time to arrive before its absence is
  // checked.
  Step(10);
  EXPECT_EQ(Seen(other).Property("team"), nullptr);
  EXPECT_EQ(PlayerHelper::GetMyTeamNumber(), PlayerHelper::NicknameHash("local")) << "the room has no isTeam: solo";
}

TEST_F(PlayerHelperTest, IsPlayerAndLevelHaveTheirDefaults) {
  CreateRoom(6);
  MultiplayerClient& missing = Join("missing");
  MultiplayerClient& spectator = Join("spectator", {{"isPlayer", Value(false)}, {"level", Value(std::int32_t{7})}});
  // Both values have the wrong type. An int 0 must not count as false, and a text level falls back
  // to 1.
  MultiplayerClient& odd = Join("odd", {{"isPlayer", Value(std::int32_t{0})}, {"level", Value("high")}});
  EXPECT_TRUE(PlayerHelper::IsPlayer(Seen(missing)));
  EXPECT_FALSE(PlayerHelper::IsPlayer(Seen(spectator)));
  EXPECT_TRUE(PlayerHelper::IsPlayer(Seen(odd))) << "not a bool: read as missing";
  EXPECT_EQ(PlayerHelper::GetLevel(Seen(missing)), 1);
  EXPECT_EQ(PlayerHelper::GetLevel(Seen(spectator)), 7);
  EXPECT_EQ(PlayerHelper::GetLevel(Seen(odd)), 1);
}

}  // namespace
}  // namespace game::testing
