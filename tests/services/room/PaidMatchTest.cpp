/*
 * Plays whole matches on the in-memory room server with its reports going to a running test
 * backend, then checks what that backend stored and lets players claim. The fixture creates the
 * accounts first, because Gather connects each member under the id found there and the payments
 * are booked to those ids. A test then loads a scene, notes the match id, plays to the decision,
 * waits for the payments and posts claims with the players' own tickets. Reports arrive in their
 * own time, so whatever depends on them is polled.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "common/backend_api/ApiNames.h"
#include "common/backend_api/MatchSettlement.h"
#include "services/room/BackendReporter.h"
#include "tests/services/room/MatchRoom.h"
#include "tests/support/backend/BackendTestServer.h"

// The room server's match reports reaching a real backend, which pays them: the two services'
// halves of a match settlement meet here.
namespace roomserver::testing {
namespace {

namespace api = common::backend_api;
using protocol::Value;
using test_support::BackendTestServer;
using test_support::Storage;

// The inherited `reports` stays empty here, since the server reports to the backend instead;
// Settled() would return nothing.
class PaidMatchTest : public MatchRoomTest {
 protected:
  void SetUp() override {
    MatchRoomTest::SetUp();
    BackendReporter::Options options;
    options.baseUrl = backend.Url();
    // Both sides must hold the same key. The dereference relies on WithServiceKey having set one.
    options.key = *backend.Config().serviceKey;
    // The reporter reads the backend's own clock at each call, so the two agree on the time even
    // if a test moves it.
    options.unixSeconds = [this] { return backend.now; };
    // The base SetUp has already made a server with in-memory reports; this one takes its place.
    Fresh(std::make_shared<BackendReporter>(options));
    for (const char* name : {"alice", "bob", "carol"}) {
      const auto [id, ticket] = backend.NewPlayer(name);
      accounts[name] = id;
      tickets[name] = ticket;
    }
  }

  // The backend's payments of the newest match, as "alice +50", once they have all arrived.
  std::vector<std::string> Payments(std::size_t expected) {
    // Polls up to 200 times, 25 ms apart, so about five seconds at most. The list is rebuilt each
    // round, and on running out of time the incomplete list is returned for the caller's
    // comparison to show.
    std::vector<std::string> paid;
    for (int i = 0; i < 200 && paid.size() < expected; ++i) {
      paid.clear();
      const auto matches = backend.GetStore().RecentMatches(1);
      if (!matches.empty()) {
        for (const auto& payment : matches.front().settlements) {
          // The amount has no plus sign: "alice 50", or "alice 0 rating 992" when the payment
          // changed a rating.
          paid.push_back(NameOf(payment.settlement.playerId) + " " + std::to_string(payment.silver) +
                         (payment.ratingAfter ? " rating " + std::to_string(*payment.ratingAfter) : ""));
        }
      }
      if (paid.size() < expected) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    // Sorted by name, so the expected lists do not depend on the order in the store.
    std::sort(paid.begin(), paid.end());
    return paid;
  }
  std::string NameOf(const std::string& id) const {
    for (const auto& [name, account] : accounts) {
      if (account == id) return name;
    }
    return id;
  }
  std::string MatchId() {
    // Works only while the id is the last property change alice has received, so call it straight
    // after Load; later writes, such as deaths in survival, would hide it.
    return *Of("alice").Last<protocol::PropertiesChanged>()->properties.at("matchId").GetString();
  }
  test_support::Answer Claim(const std::string& name, api::ClaimKind kind, std::int64_t value) {
    return backend.Post(api::route::MATCH_CLAIM, api::ToJson(api::MatchClaim{matchId, kind, value}), tickets[name]);
  }

  // Static, because it runs while the `backend` member is being constructed, before SetUp.
  static services::backend::TitleConfig WithServiceKey() {
    services::backend::TitleConfig config = test_support::ShippedConfig();
    config.serviceKey = room_tickets::ParseTicketKey(room_tickets::NewTicketKeyText());
    return config;
  }

  BackendTestServer backend{Storage::Sqlite, WithServiceKey()};
  std::map<std::string, std::string> tickets;
  std::string matchId;
};

TEST_F(PaidMatchTest, ARaceOfThreeIsPaidByPlaceAndOnlyWhatIsDueCanBeClaimed) {
  Gather({{"alice"}, {"bob"}, {"carol"}}, false, 2);
  Load("RacingNormalScene");
  matchId = MatchId();
  OpenStartLine();
  Finish("bob");
  Finish("alice");
  // The second finish decides: first place pays 75, second 50 and last nothing.
  EXPECT_EQ(Payments(3), (std::vector<std::string>{"alice 50", "bob 75", "carol 0"}));

  const auto claimed = Claim("alice", api::ClaimKind::Silver, 50);
  ASSERT_EQ(claimed.status, 200) << claimed.body.dump();
  EXPECT_EQ(claimed.body["silver"], 50);
  EXPECT_EQ(Claim("carol", api::ClaimKind::Silver, 100).Kind(), "not_allowed");
  EXPECT_EQ(Claim("bob", api::ClaimKind::Dodge, 0).Kind(), "not_allowed");

  // The return to the waiting room ends the match and sends its record, which the loop then waits
  // for.
  Load("RoomScene");
  for (int i = 0; i < 200 && !backend.GetStore().RecentMatches(1).front().recordedAt; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  EXPECT_TRUE(backend.GetStore().RecentMatches(1).front().recordedAt) << "the record never arrived";
}

// Two tied with the fewest deaths at the clock's end share the first two places of three.
TEST_F(PaidMatchTest, ASurvivalMatchIsPaidBySharedPlaces) {
  Gather({{"alice"}, {"bob"}, {"carol"}}, false, 1);
  Load("SurvivalNormalScene");
  matchId = MatchId();
  OpenStartLine();
  for (const char* step : {"die alice 1", "die bob 2", "die carol 1", "timeout"}) Step(step);
  // Alice and carol, with one death each, split the 75 and 50 of the first two places: 125 / 2 =
  // 62.5, paid as 62.
  EXPECT_EQ(Payments(3), (std::vector<std::string>{"alice 62", "bob 0", "carol 62"}));
  EXPECT_EQ(backend.GetStore().RecentMatches(1).front().kind, api::MatchKind::Survival);

  const auto claimed = Claim("carol", api::ClaimKind::Silver, 62);
  ASSERT_EQ(claimed.status, 200) << claimed.body.dump();
  EXPECT_EQ(claimed.body["balance"], 62);
  EXPECT_EQ(Claim("bob", api::ClaimKind::Silver, 50).Kind(), "not_allowed");

  Load("RoomScene");
  for (int i = 0; i < 200 && !backend.GetStore().RecentMatches(1).front().recordedAt; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  EXPECT_TRUE(backend.GetStore().RecentMatches(1).front().recordedAt) << "the record never arrived";
}

TEST_F(PaidMatchTest, ARankedWinRatesBothFromTheirStoredRatings) {
  Gather({{"alice"}, {"bob"}}, false, 3);
  Load("RacingRankScene");
  matchId = MatchId();
  OpenStartLine();
  Finish("bob");
  EXPECT_EQ(Payments(2), (std::vector<std::string>{"alice 0 rating 992", "bob 100 rating 1007"}));
  EXPECT_EQ(Claim("bob", api::ClaimKind::Rank, 1007).status, 200);
  // The claimed value must be the player's own new rating: 1007 is bob's, while alice was left
  // with 992.
  EXPECT_EQ(Claim("alice", api::ClaimKind::Rank, 1007).Kind(), "not_allowed");
}

}  // namespace
}  // namespace roomserver::testing
