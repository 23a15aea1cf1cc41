#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/backend_api/MatchSettlement.h"
#include "engine/base/Log.h"
#include "game/backend/BackendMessages.h"
#include "tests/game/backend/BackendManagerFixture.h"

namespace game::testing {
namespace {

namespace api = common::backend_api;
namespace msg = backend_messages;
using ::testing::HasSubstr;

// The signed-in player's matches as the room server settles them with the backend.
class MatchClaimFlowTest : public BackendManagerTest {
 protected:
  services::backend::TitleConfig Config() override {
    services::backend::TitleConfig config = BackendManagerTest::Config();
    config.serviceKey = serviceKey;
    return config;
  }

  static api::PlayerSettlement Is(const std::string& id, api::Outcome outcome, std::int32_t rank = 0,
                                  const std::string& opponent = "") {
    api::PlayerSettlement s;
    s.playerId = id;
    s.outcome = outcome;
    s.rank = rank;
    s.opponentId = opponent;
    return s;
  }
  void SettleMatch(const std::string& matchId, api::MatchKind kind, const std::vector<std::string>& players,
                   std::vector<api::PlayerSettlement> settlements) {
    api::MatchSettlement match{matchId, kind, {}, std::move(settlements)};
    for (const std::string& id : players) match.players.push_back({id, "nick-" + id, 0});
    const test_support::Answer answer = server->PostService(api::route::MATCH_SETTLE, api::ToJson(match));
    ASSERT_EQ(answer.status, 200) << answer.body;
  }

  // Runs `claim` with a success and a failure callback and steps until one of them ran:
  // "ok" or "failed".
  std::string Outcome(const std::function<void(IBackendManager::Callback, IBackendManager::Callback)>& claim) {
    std::string outcome;
    claim([&] { outcome = "ok"; }, [&] { outcome = "failed"; });
    EXPECT_TRUE(StepUntil([&] { return !outcome.empty(); }));
    return outcome;
  }

  const room_tickets::TicketKey serviceKey = *room_tickets::ParseTicketKey(room_tickets::NewTicketKeyText());
};

// The winner claims the silver and the rating his client computed; both agree with what the
// backend paid, and the cache takes the backend's values.
TEST_F(MatchClaimFlowTest, ARankedWinnersClaimsSucceedAndUpdateTheCache) {
  SignUp("winner");
  const std::string rival = server->NewPlayer("rival").first;
  SettleMatch(
      "ranked-1", api::MatchKind::Ranked, {manager->Id(), rival},
      {Is(manager->Id(), api::Outcome::RankedWin, 0, rival), Is(rival, api::Outcome::RankedLoss, 0, manager->Id())});
  const MatchId match{"ranked-1"};
  EXPECT_EQ(Outcome([&](auto ok, auto failed) { manager->UpdateSilver(match, 100, ok, failed); }), "ok");
  EXPECT_EQ(Outcome([&](auto ok, auto failed) { manager->UpdateRank(match, 1007, ok, failed); }), "ok");
  EXPECT_EQ(manager->Silver(), 100);
  EXPECT_EQ(manager->Rank(), 1007);
  EXPECT_EQ(Balance("SV"), "100");
}

// A claim of anything but what was paid fails, is logged with what was due, and changes
// nothing: the backend paid the settlement all the same.
TEST_F(MatchClaimFlowTest, AClaimOfAnythingElseFailsAndIsLogged) {
  SignUp("placed");
  SettleMatch("racing-1", api::MatchKind::Racing, {manager->Id(), "B", "C", "D"},
              {Is(manager->Id(), api::Outcome::Place, 2)});
  std::vector<std::string> errors;
  engine::ScopedLogSink sink([&](const engine::LogRecord& record) {
    if (record.level == engine::LogLevel::Error) errors.push_back(record.text);
  });
  const MatchId match{"racing-1"};
  EXPECT_EQ(Outcome([&](auto ok, auto failed) { manager->UpdateSilver(match, 100, ok, failed); }), "failed");
  EXPECT_EQ(Outcome([&](auto ok, auto failed) { manager->UpdateRank(match, 1020, ok, failed); }), "failed");
  manager->DodgeSilverPenalty(match);
  ASSERT_TRUE(StepUntil([&] { return errors.size() == 3; }));
  EXPECT_THAT(errors[0], HasSubstr("the silver claim 100 of match racing-1 was refused"));
  EXPECT_THAT(errors[0], HasSubstr("place 2: +75 silver"));
  EXPECT_FALSE(Toasted(Localized(msg::SILVER_PENALTY_100)));
  EXPECT_EQ(Balance("SV"), "75");
  EXPECT_EQ(manager->Rank(), 1000);
}

// The desertion claims show the penalty toasts once the backend confirms them.
TEST_F(MatchClaimFlowTest, DesertionClaimsToastThePenalty) {
  SignUp("leaver");
  server->GetStore().AddCurrency(manager->Id(), "SV", 500);
  SettleMatch("racing-2", api::MatchKind::Racing, {manager->Id(), "B"}, {Is(manager->Id(), api::Outcome::Deserted)});
  manager->DodgeSilverPenalty(MatchId{"racing-2"});
  ASSERT_TRUE(StepUntil([&] { return Toasted(Localized(msg::SILVER_PENALTY_100)); }));
  EXPECT_EQ(manager->Silver(), 400);

  SettleMatch("ranked-2", api::MatchKind::Ranked, {manager->Id(), "B"}, {Is(manager->Id(), api::Outcome::Deserted)});
  manager->DodgeRankPanalty(MatchId{"ranked-2"});
  ASSERT_TRUE(StepUntil([&] { return Toasted(Localized(msg::SILVER_PENALTY_200)); }));
  EXPECT_TRUE(Toasted(Localized(msg::RANK_PENALTY)));
  EXPECT_EQ(manager->Silver(), 200);
  EXPECT_EQ(manager->Rank(), 980);
}

// A claim sent before the room server's settlement waits for it on the backend.
TEST_F(MatchClaimFlowTest, AClaimSentBeforeTheSettlementWaitsForIt) {
  SignUp("early");
  std::string outcome;
  manager->UpdateSilver(
      MatchId{"racing-3"}, 50, [&] { outcome = "ok"; }, [&] { outcome = "failed"; });
  Settle(100);  // the claim reaches the backend and waits there
  ASSERT_TRUE(outcome.empty());
  SettleMatch("racing-3", api::MatchKind::Racing, {manager->Id(), "B"}, {Is(manager->Id(), api::Outcome::Place, 1)});
  ASSERT_TRUE(StepUntil([&] { return !outcome.empty(); }));
  EXPECT_EQ(outcome, "ok");
  EXPECT_EQ(manager->Silver(), 50);
}

// The client's deadline for a claim outlasts the backend's wait, even when its deadline for
// other calls is shorter: a claim nothing settles gets the backend's answer, not a time-out.
TEST_F(MatchClaimFlowTest, AnUnsettledClaimGetsTheBackendsAnswerEvenWithAShortDeadline) {
  manager = std::make_unique<BackendManager>(BackendManager::Options{
      .serverUrl = server->Url(), .identityFile = dir / "identity.json", .deadlineSeconds = 1.0});
  SignUp("impatient");
  std::vector<std::string> lines;
  engine::ScopedLogSink sink([&](const engine::LogRecord& record) { lines.push_back(record.text); });
  std::string outcome;
  manager->UpdateSilver(
      MatchId{"never"}, 50, [&] { outcome = "ok"; }, [&] { outcome = "failed"; });
  ASSERT_TRUE(StepUntil([&] { return !outcome.empty(); }));
  EXPECT_EQ(outcome, "failed");
  EXPECT_THAT(lines, ::testing::Contains(HasSubstr("but no settlement of it arrived")));
  EXPECT_THAT(lines, ::testing::Not(::testing::Contains(HasSubstr("timed out"))));
}

}  // namespace
}  // namespace game::testing
