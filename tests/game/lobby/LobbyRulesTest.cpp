/*
 * Checks the lobby's rules on plain values, with no engine, client or server: message texts, room
 * titles, ban lists, the room cache with its filters, and the scale of the background picture.
 * Most tests walk a table of cases and print the failing input. For the cache tests Room builds a
 * listing entry and Names reduces a result to its room names, so that one comparison covers both
 * content and order.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/lobby/LobbyMessages.h"
#include "game/lobby/RoomBackground.h"
#include "game/lobby/RoomCache.h"
#include "game/lobby/RoomListItem.h"
#include "game/lobby/RoomTitle.h"
#include "platform/localization/Localization.h"

namespace game {
namespace {

namespace msg = lobby_messages;
using platform::multiplayer::RoomInfo;
using protocol::Value;

TEST(LobbyMessagesTest, EveryKeyTheCodeNamesIsInTheTextTable) {
  // The list is kept by hand, so a key added to the messages has to be added here too to be
  // covered.
  for (std::string_view key : {msg::VERSION,
                               msg::STATUS,
                               msg::MODE_RACING,
                               msg::MODE_SURVIVAL,
                               msg::TRAP_MATCH,
                               msg::TEAM_MATCH,
                               msg::SOLO_MATCH,
                               msg::PLAYERS,
                               msg::SPECTATORS,
                               msg::FILTER_ALL_MODES,
                               msg::FILTER_ALL_TRAPS,
                               msg::FILTER_NO_TRAP,
                               msg::FILTER_ALL_TEAMS,
                               msg::BANNED,
                               msg::WRONG_PASSWORD,
                               msg::SAME_NICKNAME,
                               msg::JOIN_FAILED,
                               msg::CREATE_FAILED,
                               msg::CONNECTING,
                               msg::WINDOW_CREATE_TITLE,
                               msg::WINDOW_MODIFY_TITLE,
                               msg::WINDOW_CREATE,
                               msg::WINDOW_APPLY,
                               msg::PLAYERS_OPTION,
                               msg::DEFAULT_TITLE,
                               msg::TITLE_TOO_LONG,
                               msg::TITLE_SPECIAL_CHARACTERS,
                               msg::MODIFY_MASTER_ONLY,
                               msg::MODIFY_AFTER_START,
                               msg::MODIFY_BELOW_PLAYERS}) {
    EXPECT_TRUE(platform::Localization::Has(key)) << key;
  }
  // The texts of the refusals, exactly as the player reads them.
  EXPECT_EQ(platform::Localization::Get(msg::BANNED), "강퇴된 방에 입장할 수 없습니다.");
  EXPECT_EQ(platform::Localization::Get(msg::WRONG_PASSWORD), "비밀번호가 틀렸습니다.");
  EXPECT_EQ(platform::Localization::Get(msg::SAME_NICKNAME), "동일한 닉네임을 가진 유저가 존재합니다.");
  EXPECT_EQ(platform::Localization::Get(msg::JOIN_FAILED), "방 입장에 실패했습니다");
  EXPECT_EQ(platform::Localization::Get(msg::CREATE_FAILED), "방 만들기에 실패했습니다.");
  EXPECT_EQ(platform::Localization::Get(msg::CONNECTING), "서버 접속 중입니다. 잠시 후 다시 시도해주세요");
  EXPECT_EQ(platform::Localization::Get(msg::TITLE_TOO_LONG), "방제는 30자를 넘을 수 없습니다.");
  EXPECT_EQ(platform::Localization::Get(msg::TITLE_SPECIAL_CHARACTERS), "특수문자를 포함할 수 없습니다.");
  EXPECT_EQ(platform::Localization::Get(msg::MODIFY_MASTER_ONLY), "방장만 방 정보를 수정할 수 있습니다.");
  EXPECT_EQ(platform::Localization::Get(msg::MODIFY_AFTER_START), "게임 시작 후에 변경할 수 없습니다.");
  EXPECT_EQ(platform::Localization::Get(msg::MODIFY_BELOW_PLAYERS), "총 인원은 현재 인원보다 많아야 합니다.");
  // Arguments fill the text in the order given: 7 online, then 3 waiting.
  EXPECT_EQ(platform::Localization::Format(msg::STATUS, {"7", "3"}), "접속자수: 7\n대기자수: 3");
}

TEST(RoomTitleTest, LengthInUtf16UnitsThenLettersAndDigitsBesideSpaces) {
  // Exactly at the limit, so one more letter makes 31 and is refused.
  const std::string thirty(30, 'a');
  struct Case {
    std::string title;
    // The message key the check returns, not its translated text; nullopt means the title is
    // accepted.
    std::optional<std::string_view> problem;
  };
  // Bytes would give other answers: a Hangul syllable is three bytes in UTF-8 but one UTF-16 unit,
  // and the emoji is four bytes but two units. So 28 letters and the emoji make 30 units and fail
  // on the character, while 29 make 31 and fail on the length, which shows the order of the two
  // checks.
  const std::vector<Case> cases{
      {"Ninja Room 2", std::nullopt},  // words and digits between spaces
      {"닌자 방 123", std::nullopt},   // Hangul syllables are letters
      {thirty, std::nullopt},
      {thirty + "a", msg::TITLE_TOO_LONG},
      {"hello!", msg::TITLE_SPECIAL_CHARACTERS},
      {"tab\there", msg::TITLE_SPECIAL_CHARACTERS},                    // only the space is ignored
      {std::string(28, 'a') + "🙂", msg::TITLE_SPECIAL_CHARACTERS},  // 30 units: not too long
      {std::string(29, 'a') + "🙂", msg::TITLE_TOO_LONG},            // 31 units: the length comes first
      {"\xC1\xA1", msg::TITLE_SPECIAL_CHARACTERS},                     // not UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(RoomTitle::Check(c.title), c.problem) << c.title;
}

TEST(RoomTitleTest, AnEmptyTitleIsTheNicknamesRoomAndALongNicknameMakesItTooLong) {
  // The suffix adds three units, a syllable, a space and a syllable, so nicknames up to 27 units
  // still give a valid title.
  EXPECT_EQ(RoomTitle::Default("닌자"), "닌자의 방");
  EXPECT_EQ(RoomTitle::Check(RoomTitle::Default("닌자")), std::nullopt);
  EXPECT_EQ(RoomTitle::Check(RoomTitle::Default(std::string(27, 'a'))), std::nullopt);  // 27 + 3 = 30
  EXPECT_EQ(RoomTitle::Check(RoomTitle::Default(std::string(28, 'a'))), msg::TITLE_TOO_LONG);
}

TEST(RoomListItemTest, TheBanListHoldsWholeNicknames) {
  struct Case {
    const char* banned;
    const char* nickname;
    bool refused;
  };
  // "le" rules out a search for part of the text and "kimlee" one that drops the commas. The empty
  // nickname must not match the empty piece after the last comma, and "kim" alone shows that the
  // closing comma is not required.
  for (const Case& c : std::vector<Case>{{"kim,lee,", "lee", true},
                                         {"kim,lee,", "le", false},
                                         {"kim,lee,", "kim", true},
                                         {"kim,lee,", "kimlee", false},
                                         {"kim,lee,", "", false},
                                         {"", "kim", false},
                                         {"kim", "kim", true}}) {
    EXPECT_EQ(RoomListItem::IsBanned(c.banned, c.nickname), c.refused) << c.banned << " / " << c.nickname;
  }
}

// An entry with one of six places taken. The open, visible and removed flags keep their defaults,
// which the update test then changes one at a time.
RoomInfo Room(std::string name, protocol::ValueMap properties) {
  RoomInfo room;
  room.name = std::move(name);
  room.maxPlayers = 6;
  room.playerCount = 1;
  room.properties = std::move(properties);
  return room;
}

std::vector<std::string> Names(const std::vector<RoomInfo>& rooms) {
  std::vector<std::string> names;
  for (const RoomInfo& room : rooms) names.push_back(room.name);
  return names;
}

TEST(RoomCacheTest, FiltersByModeThenTrapThenTeamAndARoomWithoutTheFlagFailsBothChoices) {
  RoomCache cache;
  // "d-bare" has no properties at all, which separates a missing flag from one set to false: it
  // fails both the trap and the no-trap choice.
  cache.Update({
      Room("a-racing-trap-solo", {{"mode", Value(0)}, {"isTrap", Value(true)}, {"isTeam", Value(false)}}),
      Room("b-survival-team", {{"mode", Value(1)}, {"isTrap", Value(false)}, {"isTeam", Value(true)}}),
      Room("c-mode2-team", {{"mode", Value(2)}, {"isTrap", Value(false)}, {"isTeam", Value(true)}}),
      Room("d-bare", {}),
  });
  struct Case {
    // Mode, trap, team, with 0 for no restriction. Mode 1 is racing and 2 survival; trap 1 wants
    // traps and 2 none; team 1 wants teams and 2 solo.
    RoomFilters filters;
    std::vector<std::string> listed;
  };
  // The choices narrow each other. For {1, 2, 1} racing leaves a, c and d; "no trap" drops a,
  // which has traps, and d, which has no flag; "team" keeps c. For {2, 1, 0} only b is survival,
  // and it has no traps, so nothing is left.
  const std::vector<Case> cases{
      {{0, 0, 0}, {"a-racing-trap-solo", "b-survival-team", "c-mode2-team", "d-bare"}},
      {{1, 0, 0}, {"a-racing-trap-solo", "c-mode2-team", "d-bare"}},  // "mode" 2 and none read as racing
      {{2, 0, 0}, {"b-survival-team"}},
      {{0, 1, 0}, {"a-racing-trap-solo"}},
      {{0, 2, 0}, {"b-survival-team", "c-mode2-team"}},
      {{0, 0, 1}, {"b-survival-team", "c-mode2-team"}},
      {{0, 0, 2}, {"a-racing-trap-solo"}},
      {{1, 2, 1}, {"c-mode2-team"}},
      {{2, 1, 0}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Names(cache.Filtered(c.filters)), c.listed)
        << c.filters.mode << " " << c.filters.trap << " " << c.filters.team;
  }
}

TEST(RoomCacheTest, AnUpdateReplacesOrDropsTheRoomsItNames) {
  RoomCache cache;
  // Three rooms go in; the second update then closes a, hides b, changes c and removes d, which
  // was never there.
  cache.Update({Room("a", {{"mode", Value(0)}}), Room("b", {}), Room("c", {})});
  RoomInfo closed = Room("a", {});
  closed.isOpen = false;
  RoomInfo hidden = Room("b", {});
  hidden.isVisible = false;
  RoomInfo changed = Room("c", {{"mode", Value(1)}});
  // Removing an unknown room must neither fail nor add it to the list.
  RoomInfo removed = Room("d", {});
  removed.removed = true;
  cache.Update({closed, hidden, changed, removed});
  const std::vector<RoomInfo> left = cache.Filtered({});
  // ASSERT, because the next line reads left[0], which an empty result would not have.
  ASSERT_EQ(Names(left), std::vector<std::string>{"c"});
  // The room had no mode before, so the value shows that the later entry replaced the earlier one.
  EXPECT_EQ(left[0].properties.at("mode"), Value(1));
  // No properties are needed to remove a room; the name alone picks the entry.
  RoomInfo gone = Room("c", {});
  gone.removed = true;
  cache.Update({gone});
  // Looks at the cache itself, not at a filtered view, so it also proves that the closed and the
  // hidden room were dropped rather than merely left out of the list.
  EXPECT_TRUE(cache.Empty());
}

TEST(RoomBackgroundTest, ThePictureFitsItsLongerSideThenCoversTheBoundsHeight) {
  struct Case {
    engine::Vec2 picture, bound;
    float scale;
  };
  // In the notes a and b are the picture's width and height, c and d those of the bounds. A 10x5
  // picture in 20x10 gets 10 / 5 = 2. A 2x4 picture in 2x16 first gets 2 / 2 = 1, which leaves it
  // 4 high, so it grows to 16 / 4 = 4 and ends up wider than the bounds.
  const std::vector<Case> cases{
      {{10.0f, 5.0f}, {20.0f, 10.0f}, 2.0f},  // wide: d / b
      {{4.0f, 8.0f}, {8.0f, 8.0f}, 2.0f},     // tall: c / a, which covers the height already
      {{4.0f, 2.0f}, {40.0f, 1.0f}, 0.5f},    // wide: d / b even when the width stays short
      {{2.0f, 4.0f}, {2.0f, 16.0f}, 4.0f},    // tall: c / a gives 1, grown to cover 16
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(RoomBackground::ScaleFor(c.picture, c.bound), c.scale) << c.picture.x << "x" << c.picture.y;
  }
}

}  // namespace
}  // namespace game
