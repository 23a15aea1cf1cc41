/*
 * Builds the text of the ranked-search filter and hands it to the room server's own parser, so the
 * writer and the reader of the filter are held to each other. No server or session runs: the
 * parsed filter is matched against hand-made room properties, with an integer under C0 and an id
 * string under C1.
 */
#include <gtest/gtest.h>

#include "game/rooms/NetworkVocabulary.h"
#include "services/room/LobbyFilter.h"

namespace game {
namespace {

TEST(NetworkVocabularyTest, TheRankFilterHasTheGamesFormAndTheServerReadsItAsMeant) {
  EXPECT_EQ(NetworkVocabulary::RankLobbyFilter(1000, "A1B2"), "C0 > 850 AND C0 < 1150 AND C1 != \"A1B2\"");
  // The bounds are the rating minus and plus 150 and are not clamped at zero, so 100 gives -50 and
  // 250.
  EXPECT_EQ(NetworkVocabulary::RankLobbyFilter(100, "x"), "C0 > -50 AND C0 < 250 AND C1 != \"x\"");

  std::string error;
  const auto filter = roomserver::LobbyFilter::Parse(NetworkVocabulary::RankLobbyFilter(1000, "me"), error);
  ASSERT_TRUE(filter.has_value()) << error;
  auto room = [](int rating, const char* id) {
    return protocol::ValueMap{{"C0", protocol::Value(std::int32_t{rating})}, {"C1", protocol::Value(id)}};
  };
  EXPECT_FALSE(filter->Matches(room(850, "a")));
  EXPECT_TRUE(filter->Matches(room(851, "a")));
  EXPECT_TRUE(filter->Matches(room(1149, "a")));
  EXPECT_FALSE(filter->Matches(room(1150, "a")));
  // The rating sits in the middle of the range, so only the C1 clause can refuse this room.
  EXPECT_FALSE(filter->Matches(room(1000, "me")));
}

// An id with a quote stays one literal: it cannot change which rooms the search finds.
TEST(NetworkVocabularyTest, AQuoteInThePlayerIdIsEscaped) {
  // Pasted in unescaped, this id would end the C1 literal after x and append an OR clause of its
  // own.
  const std::string id = "x\" OR C0 > \"0";
  const std::string text = NetworkVocabulary::RankLobbyFilter(1000, id);
  std::string error;
  const auto filter = roomserver::LobbyFilter::Parse(text, error);
  ASSERT_TRUE(filter.has_value()) << text << ": " << error;
  const protocol::ValueMap farAway{{"C0", protocol::Value(std::int32_t{5000})}, {"C1", protocol::Value("other")}};
  // 5000 lies outside 850 to 1150, so a match here would mean the id had widened the search.
  EXPECT_FALSE(filter->Matches(farAway));
  const protocol::ValueMap ownRoom{{"C0", protocol::Value(std::int32_t{1000})}, {"C1", protocol::Value(id)}};
  // The rating fits, so the refusal needs the parser to give back the id exactly as it went in,
  // quotes included.
  EXPECT_FALSE(filter->Matches(ownRoom));
}

}  // namespace
}  // namespace game
