/*
 * Exercises display names end to end: choosing, paying for, reserving and looking them up over
 * HTTP against a real server. A test signs players in, posts requests with their tickets, and then
 * reads the profile, inventory or lookup again to see what was really stored. Refusals are told
 * apart by Kind(). Fund and GetStore go around the API to set up gold and reserved names, and
 * every test has its own server and database, so names never clash between tests.
 */
#include <gtest/gtest.h>

#include "tests/services/backend/BackendApiTest.h"

namespace services::backend::testing {
namespace {

using nlohmann::json;

using AccountTest = BackendApiTest;

// Puts the new name and its payment in one request, so that they can succeed or fail together. The
// default 500 is the price the server accepts; another price is passed to provoke wrong_price.
json Rename(const std::string& name, std::int64_t price = 500) {
  return {{"displayName", name},
          {"purchase", {{"itemId", "change_name"}, {"storeId", "Miscell"}, {"currency", "GD"}, {"price", price}}}};
}

TEST_P(AccountTest, TheFirstNameIsFreeALaterOneIsPaidForInTheSameOperation) {
  const auto [id, ticket] = server->NewPlayer("a");
  // ASSERT stops the test here because every later step needs the free name to be used up.
  ASSERT_EQ(server->Post("/v1/profile/display-name", {{"displayName", "닌자왕"}}, ticket).status, 200);
  EXPECT_EQ(server->Post("/v1/profile", json::object(), ticket).body["displayName"], "닌자왕");
  // A second free rename is refused.
  EXPECT_EQ(server->Post("/v1/profile/display-name", {{"displayName", "other1"}}, ticket).Kind(), "not_allowed");

  // Without the gold, neither the gold nor the name changes.
  EXPECT_EQ(server->Post("/v1/profile/display-name", Rename("other1"), ticket).Kind(), "insufficient_funds");
  EXPECT_EQ(server->Post("/v1/profile", json::object(), ticket).body["displayName"], "닌자왕");

  Fund(id, 600, 0);
  EXPECT_EQ(server->Post("/v1/profile/display-name", Rename("other1", 400), ticket).Kind(), "wrong_price");
  const Answer renamed = server->Post("/v1/profile/display-name", Rename("other1"), ticket);
  ASSERT_EQ(renamed.status, 200) << renamed.body;
  // 600 - 500 = 100, which also shows that the attempt at the wrong price took nothing.
  EXPECT_EQ(renamed.body["balances"]["GD"], 100);
  EXPECT_EQ(server->Post("/v1/profile", json::object(), ticket).body["displayName"], "other1");
  // "change_name" is consumed, never owned, and cannot be bought on its own.
  const Answer inventory = server->Post("/v1/inventory", json::object(), ticket);
  // Nothing else was bought, so these three are what the account started with; a kept
  // "change_name" would make four.
  EXPECT_EQ(inventory.body["items"].size(), 3u);
  EXPECT_EQ(
      server->Post("/v1/purchase", {{"itemId", "change_name"}, {"currency", "GD"}, {"price", 500}}, ticket).Kind(),
      "not_allowed");
}

TEST_P(AccountTest, NamesAreUniqueWithoutRegardToLetterCaseAndAConflictCostsNothing) {
  const auto [a, ticketA] = server->NewPlayer("a");
  const auto [b, ticketB] = server->NewPlayer("b");
  ASSERT_EQ(server->Post("/v1/profile/display-name", {{"displayName", "Ninja"}}, ticketA).status, 200);
  EXPECT_EQ(server->Post("/v1/profile/display-name", {{"displayName", "ninja"}}, ticketB).Kind(), "name_conflict");
  // This is still the free rename: the refused "ninja" did not use it up.
  ASSERT_EQ(server->Post("/v1/profile/display-name", {{"displayName", "Other"}}, ticketB).status, 200);
  Fund(b, 500, 0);
  // The gold covers the price exactly, so the conflict is the only reason left to refuse. The
  // balance of 500 afterwards shows that no payment was kept.
  EXPECT_EQ(server->Post("/v1/profile/display-name", Rename("NINJA"), ticketB).Kind(), "name_conflict");
  EXPECT_EQ(server->Post("/v1/inventory", json::object(), ticketB).body["balances"]["GD"], 500);

  const Answer found = server->Post("/v1/accounts/lookup", {{"displayName", "NINJA"}}, ticketB);
  ASSERT_EQ(found.status, 200);
  EXPECT_EQ(found.body["playerId"], a);
  // The lookup ignores letter case but answers with the spelling its owner chose.
  EXPECT_EQ(found.body["displayName"], "Ninja");
  EXPECT_EQ(server->Post("/v1/accounts/lookup", {{"displayName", "nobody"}}, ticketB).Kind(), "account_not_found");
}

TEST_P(AccountTest, ReservedNamesGoOnlyToTheAccountsTheyAreGrantedTo) {
  const auto [a, ticketA] = server->NewPlayer("a");
  const auto [b, ticketB] = server->NewPlayer("b");
  EXPECT_EQ(server->Post("/v1/profile/display-name", {{"displayName", "tamrix"}}, ticketA).Kind(), "not_allowed");
  EXPECT_EQ(server->Post("/v1/profile/display-name", {{"displayName", "Volunka"}}, ticketA).Kind(), "not_allowed");
  // The name was refused to this account a moment ago. Listing the account opens the name to it
  // alone, and the other player is still refused.
  server->GetStore().ReserveName("volunka", {a});
  EXPECT_EQ(server->Post("/v1/profile/display-name", {{"displayName", "volunka"}}, ticketB).Kind(), "not_allowed");
  EXPECT_EQ(server->Post("/v1/profile/display-name", {{"displayName", "volunka"}}, ticketA).status, 200);
  // GrantName sets the name at once, so the profile shows it without a rename request.
  server->GetStore().GrantName(b, "tamrix");
  EXPECT_EQ(server->Post("/v1/profile", json::object(), ticketB).body["displayName"], "tamrix");
}

TEST_P(AccountTest, LookAlikesOfReservedOrTakenNamesAreRefusedAndFoundByTheLookUp) {
  const auto [a, ticketA] = server->NewPlayer("a");
  const auto [b, ticketB] = server->NewPlayer("b");
  for (const char* name : {"ｔａｍｒｉｘ", "tаmrix", "tamrıx", "𝐭𝐚𝐦𝐫𝐢𝐱", "TAMRIX"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(server->Post("/v1/profile/display-name", {{"displayName", name}}, ticketA).Kind(), "not_allowed");
  }
  // The refusals above left the free rename unused, so this one needs no purchase.
  ASSERT_EQ(server->Post("/v1/profile/display-name", {{"displayName", "NinjaKing"}}, ticketA).status, 200);
  for (const char* name : {"NinjaKıng", "ＮｉｎｊａＫｉｎｇ", "NіnjaKing", "Ninja𝐊ing"}) {  // the last with Cyrillic і
    SCOPED_TRACE(name);
    EXPECT_EQ(server->Post("/v1/profile/display-name", {{"displayName", name}}, ticketB).Kind(), "name_conflict");
    // The game looks a name up before it asks for it: a look-alike is found as taken.
    const Answer found = server->Post("/v1/accounts/lookup", {{"displayName", name}}, ticketB);
    EXPECT_EQ(found.body["playerId"], a);
    EXPECT_EQ(found.body["displayName"], "NinjaKing");
  }
  // An empty name shows that no refused look-alike was stored.
  EXPECT_EQ(server->Post("/v1/profile", json::object(), ticketB).body["displayName"], "");
}

TEST_P(AccountTest, DistinctKoreanNamesLiveSideBySide) {
  const char* names[] = {"닌자왕", "닌자앙", "김철수", "김칠수", "홍길동", "가나다", "간아다", "닌자왕2"};
  std::vector<std::string> ids;
  // Each name gets its own account, because a second name on one account would have to be paid
  // for.
  for (const char* name : names) {
    const auto [id, ticket] = server->NewPlayer(std::string("k") + name);
    const Answer answer = server->Post("/v1/profile/display-name", {{"displayName", name}}, ticket);
    EXPECT_EQ(answer.status, 200) << name << " " << answer.body;
    ids.push_back(id);
  }
  const auto [other, ticket] = server->NewPlayer("lookup");
  for (std::size_t i = 0; i < std::size(names); ++i) {
    EXPECT_EQ(server->Post("/v1/accounts/lookup", {{"displayName", names[i]}}, ticket).body["playerId"], ids[i])
        << names[i];
  }
  // This account has no name yet, so the refusal comes from the exact duplicate and not from a
  // used-up free rename.
  EXPECT_EQ(server->Post("/v1/profile/display-name", {{"displayName", "홍길동"}}, ticket).Kind(), "name_conflict");
}

// The broken UTF-8 goes through PostRaw because json::dump throws on such bytes, so Post could not
// send them.
TEST_P(AccountTest, NamesBreakingTheNicknameRuleAreRefused) {
  const auto [a, ticket] = server->NewPlayer("a");
  for (const char* name : {"ab", "a_b", "a b", "abcdefghijklmnop", "", "name\n", "🙂🙂🙂"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(server->Post("/v1/profile/display-name", {{"displayName", name}}, ticket).Kind(), "invalid_request");
  }
  // Bytes that are not UTF-8 never reach the store.
  EXPECT_EQ(server->PostRaw("/v1/profile/display-name", "{\"displayName\":\"ab\xff\xfe\"}", ticket).Kind(),
            "invalid_request");
  EXPECT_EQ(server->Post("/v1/profile", json::object(), ticket).body["displayName"], "");
}

// Every TEST_P runs once per storage, under names such as Storage/AccountTest.X/Sqlite. These
// suffixes must be unique, and StorageName answers "Postgres" for anything but Sqlite, so a third
// storage needs its own name there.
INSTANTIATE_TEST_SUITE_P(Storage, AccountTest, ::testing::Values(Storage::Sqlite, Storage::Postgres), StorageName);

}  // namespace
}  // namespace services::backend::testing
