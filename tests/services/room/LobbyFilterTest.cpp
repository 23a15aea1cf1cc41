/*
 * Checks the small filter language that picks rooms by their properties. Parse turns text into a
 * filter or an error message, and the filter's Matches then tests a property map. Tests whose
 * filter has to parse go through the helper below; those about errors call Parse themselves. A
 * condition can be true, false or unknown, and only true selects a room.
 */
#include <gtest/gtest.h>

#include <string>

#include "services/room/LobbyFilter.h"

namespace roomserver {
namespace {

using protocol::Value;
using protocol::ValueMap;

// A filter that does not parse fails the test as well as returning false, so a typo in a case
// cannot pass as "no match". It uses EXPECT because ASSERT cannot be used in a function that
// returns a value.
bool Matches(const std::string& filter, const ValueMap& properties) {
  std::string error;
  std::optional<LobbyFilter> parsed = LobbyFilter::Parse(filter, error);
  EXPECT_TRUE(parsed.has_value()) << filter << ": " << error;
  return parsed && parsed->Matches(properties);
}

// The filter a ranked search sends, with the quotes the game writes.
std::string RankFilter(int rating, const std::string& id) {
  // For rating 1000 and id me this gives: C0 > 850 AND C0 < 1150 AND C1 != "me".
  return "C0 > " + std::to_string(rating - 150) + " AND C0 < " + std::to_string(rating + 150) + " AND C1 != \"" + id +
         "\"";
}

// The map property is not named in the ranked filter and must not affect the result.
ValueMap RankRoom(int creatorRating, const std::string& creatorId) {
  return {{"C0", Value(std::int32_t{creatorRating})}, {"C1", Value(creatorId)}, {"map", Value(std::int32_t{3})}};
}

TEST(LobbyFilterTest, TheRankedFilterTakesCreatorsStrictlyWithin150PointsAndNotOneself) {
  struct Case {
    int creatorRating;
    const char* creatorId;
    bool candidate;
  };
  // The bounds 850 and 1150 are themselves excluded, while 851 and 1149 are in. The last row has a
  // perfect rating and fails only on its id.
  const Case cases[] = {
      {850, "other", false}, {851, "other", true},   {1000, "other", true},
      {1149, "other", true}, {1150, "other", false}, {1000, "me", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Matches(RankFilter(1000, "me"), RankRoom(c.creatorRating, c.creatorId)), c.candidate)
        << c.creatorRating << " " << c.creatorId;
  }
  // A low rating gives a negative bound.
  EXPECT_TRUE(Matches(RankFilter(100, "me"), RankRoom(0, "other")));
  // Rating 100 gives the lower bound 100 - 150 = -50, so the parser has to read a minus sign: -49
  // passes and -50 does not.
  EXPECT_TRUE(Matches(RankFilter(100, "me"), RankRoom(-49, "other")));
  EXPECT_FALSE(Matches(RankFilter(100, "me"), RankRoom(-50, "other")));
}

TEST(LobbyFilterTest, GrammarAndOperators) {
  // The numbers have different types, so cases such as map >= 3 (a byte), isTeam = 1 (a bool) and
  // speed > 2 (a float against a whole number) compare across them.
  const ValueMap room{{"mode", Value(std::int32_t{1})},
                      {"map", Value(std::uint8_t{3})},
                      {"isTeam", Value(true)},
                      {"name", Value("kim's room")},
                      {"speed", Value(2.5f)}};
  struct Case {
    const char* filter;
    bool matches;
  };
  // Keywords work in either case, and a property may stand on either side or both: mode = map
  // compares 1 with 3. A quote is doubled only inside quotes of its own kind, so kim's needs it in
  // single quotes and not in double ones.
  const Case cases[] = {
      {"mode = 1", true},
      {"mode == 1", true},
      {"mode <> 1", false},
      {"mode != 0", true},
      {"map >= 3 AND map <= 3", true},
      {"map > 3 OR map < 3", false},
      {"1 = mode", true},
      {"mode = map", false},
      {"isTeam = 1", true},
      {"NOT isTeam = 0", true},
      {"not (mode = 1 and map = 3)", false},
      {"mode = 0 OR mode = 1 AND map = 4", false},  // AND binds tighter
      {"(mode = 0 OR mode = 1) AND map = 3", true},
      {"name = 'kim''s room'", true},
      {"name = \"kim's room\"", true},
      {"name > 'kim'", true},
      {"speed > 2", true},
      {"speed < 2", false},
      {"  mode=1\tAND\nmap=3  ", true},
      {"NOT NOT mode = 1", true},
  };
  for (const Case& c : cases) EXPECT_EQ(Matches(c.filter, room), c.matches) << c.filter;
}

// Missing properties and mismatched types are unknown, as in SQL: neither a comparison nor
// its negation holds.
TEST(LobbyFilterTest, MissingAndMismatchedPropertiesAreUnknown) {
  const ValueMap room{{"C0", Value(std::int32_t{1000})}, {"C1", Value("id")}};
  struct Case {
    const char* filter;
    bool matches;
  };
  // Unknown OR true is true, which is why the fourth row matches. Unknown AND false is false, so
  // its NOT is true in the sixth. NOT of unknown stays unknown and selects nothing.
  const Case cases[] = {
      {"missing = 1", false},
      {"missing != 1", false},
      {"NOT missing = 1", false},
      {"missing = 1 OR C0 = 1000", true},
      {"missing = 1 AND C0 = 1000", false},
      {"NOT (missing = 1 AND C0 = 5)", true},
      {"C1 = 1000", false},
      {"C1 != 1000", false},
      {"C0 = 'id'", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Matches(c.filter, room), c.matches) << c.filter;
}

// A string literal stays a literal whatever it contains.
TEST(LobbyFilterTest, QuotesInsideAStringCannotWidenTheFilter) {
  const ValueMap room = RankRoom(1000, "victim");
  // The doubled quotes make everything after C1 = one literal: x" OR C0 > "0. Were it to end
  // early, C0 > 0 would hold for this room's 1000 and let it through.
  EXPECT_FALSE(Matches("C1 = \"x\"\" OR C0 > \"\"0\"", room));
  // A room whose C1 is exactly that text does match, so the doubled quotes are reduced to single
  // ones.
  EXPECT_TRUE(Matches("C1 = \"x\"\" OR C0 > \"\"0\"", RankRoom(1000, "x\" OR C0 > \"0")));
}

TEST(LobbyFilterTest, TextThatDoesNotParseIsAnErrorWithItsPosition) {
  struct Case {
    const char* filter;
    const char* mentions;
  };
  // The large number has 20 digits and exceeds 64 bits; it has to be reported, not wrapped or
  // clamped. Likewise 12abc is one bad number, not 12 followed by a word.
  const Case cases[] = {
      {"", "end of filter"},
      {"C0 >", "end of filter"},
      {"C0 > 1 AND", "end of filter"},
      {"C0 1", "expected a comparison"},
      {"(C0 > 1", "expected ')'"},
      {"C0 > 1)", "unexpected ')'"},
      {"C0 > 'open", "unterminated string"},
      {"C0 ~ 1", "unexpected character"},
      {"C0 > 99999999999999999999", "out of range"},
      {"C0 > 12abc", "bad number"},
      {"C0 > 1; DROP TABLE rooms", "unexpected character ';'"},
      {"AND C0 > 1", "expected a property"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(LobbyFilter::Parse(c.filter, error).has_value()) << c.filter;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.filter << ": " << error;
    EXPECT_NE(error.find(" at "), std::string::npos) << c.filter << ": " << error;
  }
}

TEST(LobbyFilterTest, DeepOrLongFiltersAreRefusedNotRecursedInto) {
  std::string error;
  // The brackets balance, so the depth, one past the limit, is the only thing wrong.
  std::string deep(LobbyFilter::MAX_DEPTH + 1, '(');
  deep += "C0 = 1" + std::string(LobbyFilter::MAX_DEPTH + 1, ')');
  EXPECT_FALSE(LobbyFilter::Parse(deep, error).has_value());
  EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;

  std::string nots;
  // NOT nests without brackets, so a long run of them has to be refused too.
  for (int i = 0; i < 10000; ++i) nots += "NOT ";
  EXPECT_FALSE(LobbyFilter::Parse(nots + "C0 = 1", error).has_value());

  // 200 comparisons side by side: the nesting stays flat, so it is the length limit that has to
  // stop this one.
  std::string chain = "C0 = 0";
  for (int i = 1; i < 200; ++i) chain += " OR C0 = " + std::to_string(i);
  EXPECT_FALSE(LobbyFilter::Parse(chain, error).has_value());
  EXPECT_NE(error.find("too long"), std::string::npos) << error;

  std::string fits = "C0 = 0";
  for (int i = 1; i < 50; ++i) fits += " OR C0 = " + std::to_string(i);
  // Only the last of the 50 comparisons is true, so the whole chain has to be kept and evaluated.
  EXPECT_TRUE(Matches(fits, {{"C0", Value(std::int32_t{49})}}));
}

}  // namespace
}  // namespace roomserver
