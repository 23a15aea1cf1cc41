/*
 * Checks the store, purchase, currency and reward calls over HTTP, once on each storage. A test
 * signs in a new player, whose ticket goes with each call, and where money matters puts it
 * straight into the store with Fund, gold first and then silver. It then posts requests and reads
 * the result back through the answer, the inventory or the ledger. Refusals are checked by their
 * error kind, and the balances or items are read again where a refusal must leave them alone.
 */
#include <gtest/gtest.h>

#include "tests/services/backend/BackendApiTest.h"

namespace services::backend::testing {
namespace {

using nlohmann::json;

using GoodsTest = BackendApiTest;

// Without a store the "storeId" field is left out altogether, not sent as null.
json Buy(const std::string& item, const std::string& currency, std::int64_t price, const char* store = nullptr) {
  json body{{"itemId", item}, {"currency", currency}, {"price", price}};
  if (store != nullptr) body["storeId"] = store;
  return body;
}

TEST_P(GoodsTest, StoresListTheirItemsInOrderWithCatalogPrices) {
  const auto [id, ticket] = server->NewPlayer("a");
  const Answer characters = server->Post("/v1/store", {{"storeId", "Character"}}, ticket);
  ASSERT_EQ(characters.status, 200);
  // Fatal, so that the indexes below stay inside the list.
  ASSERT_EQ(characters.body["items"].size(), 9u);
  EXPECT_EQ(characters.body["items"][0]["itemId"], "Yusung");
  // Compares the whole object, so a missing or an additional currency fails as well as a wrong
  // price. The order of keys in the text does not matter.
  EXPECT_EQ(characters.body["items"][3], json::parse(R"({"itemId":"NoName","prices":{"GD":500,"SV":8000}})"));
  const Answer misc = server->Post("/v1/store", {{"storeId", "Miscell"}}, ticket);
  EXPECT_EQ(misc.body["items"][0], json::parse(R"({"itemId":"change_name","prices":{"GD":500}})"));
  EXPECT_EQ(server->Post("/v1/store", {{"storeId", "Chakra"}}, ticket).Kind(), "item_not_found");
}

TEST_P(GoodsTest, APurchaseIsCheckedAgainstTheCatalogAndTheBalance) {
  const auto [id, ticket] = server->NewPlayer("a");
  Fund(id, 1000, 1000);
  struct Case {
    const char* what;
    json body;
    const char* kind;
  };
  // The cases also fix the order of the checks. Sword costs 2000 silver and the player has 1000,
  // yet a price of 2001 gives wrong_price, so the price is checked before the balance. Kunai costs
  // just the 1000 he has, so only owning it already can refuse it.
  const Case cases[] = {
      {"unknown item", Buy("Excalibur", "GD", 1), "item_not_found"},
      {"item of another store", Buy("Mina", "SV", 5000, "Weapon"), "item_not_found"},
      {"unknown store", Buy("Mina", "SV", 5000, "Nowhere"), "item_not_found"},
      {"currency it is not sold for", Buy("Mina", "GD", 5000, "Character"), "wrong_currency"},
      {"unknown currency", Buy("Mina", "XX", 5000, "Character"), "wrong_currency"},
      {"price below the catalog", Buy("Sword", "SV", 1, "Weapon"), "wrong_price"},
      {"price above the catalog", Buy("Sword", "SV", 2001, "Weapon"), "wrong_price"},
      {"more than the balance", Buy("Sword", "SV", 2000, "Weapon"), "insufficient_funds"},
      {"an item already owned", Buy("Kunai", "SV", 1000, "Weapon"), "duplicate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(server->Post("/v1/purchase", c.body, ticket).Kind(), c.kind);
  }
  // After nine refusals the balances are as funded and the items are still the three a new player
  // starts with.
  const Answer inventory = server->Post("/v1/inventory", json::object(), ticket);
  EXPECT_EQ(inventory.body["balances"], json::parse(R"({"GD":1000,"SV":1000})"));
  EXPECT_EQ(inventory.body["items"].size(), 3u);
}

TEST_P(GoodsTest, APurchaseChargesOnceAndOwnsTheItem) {
  const auto [id, ticket] = server->NewPlayer("a");
  Fund(id, 1000, 0);
  const Answer bought = server->Post("/v1/purchase", Buy("NoName", "GD", 500, "Character"), ticket);
  ASSERT_EQ(bought.status, 200) << bought.body;
  EXPECT_EQ(bought.body["items"][0]["itemId"], "NoName");
  EXPECT_EQ(bought.body["balances"]["GD"], 500);
  // The 500 gold left would pay for the item again, so this refusal comes from ownership and not
  // from the balance.
  EXPECT_EQ(server->Post("/v1/purchase", Buy("NoName", "GD", 500, "Character"), ticket).Kind(), "duplicate");
  const Answer inventory = server->Post("/v1/inventory", json::object(), ticket);
  EXPECT_EQ(inventory.body["items"].back()["itemId"], "NoName");
  EXPECT_EQ(inventory.body["balances"]["GD"], 500);
  // The ledger has the payment with the balance after it.
  const json ledger = server->GetStore().Inspect(id)["ledger"];
  ASSERT_FALSE(ledger.empty());
  // The newest entry comes first. Amounts are signed: 1000 - 500 leaves the 500 in balanceAfter.
  EXPECT_EQ(ledger[0]["operation"], "purchase");
  EXPECT_EQ(ledger[0]["amount"], -500);
  EXPECT_EQ(ledger[0]["balanceAfter"], 500);
  EXPECT_EQ(ledger[0]["itemId"], "NoName");
}

TEST_P(GoodsTest, TheExchangeTakesGoldAndGivesSilverInOneOperation) {
  const auto [id, ticket] = server->NewPlayer("a");
  // One gold short of the price: neither side of the exchange may happen.
  Fund(id, 999, 0);
  EXPECT_EQ(server->Post("/v1/purchase", Buy("exchange", "GD", 1000), ticket).Kind(), "insufficient_funds");
  EXPECT_EQ(server->Post("/v1/inventory", json::object(), ticket).body["balances"],
            json::parse(R"({"GD":999,"SV":0})"));
  // Fund adds to the balance: 999 + 1001 = 2000, enough for two exchanges. They leave 1000 gold
  // and 3000 silver, then 0 and 6000.
  Fund(id, 1001, 0);
  for (int round = 1; round <= 2; ++round) {
    const Answer exchanged = server->Post("/v1/purchase", Buy("exchange", "GD", 1000), ticket);
    ASSERT_EQ(exchanged.status, 200) << exchanged.body;
    EXPECT_EQ(exchanged.body["balances"]["GD"], 2000 - 1000 * round);
    EXPECT_EQ(exchanged.body["balances"]["SV"], 3000 * round);
  }
  // The exchange is not kept as an item, which is why it can be bought twice without "duplicate".
  EXPECT_EQ(server->Post("/v1/inventory", json::object(), ticket).body["items"].size(), 3u);
}

TEST_P(GoodsTest, AdditionsAreBoundedPerCallAndSubtractionsMayGoBelowZero) {
  const auto [id, ticket] = server->NewPlayer("a");
  // One above each currency's bound, 500 silver and 1000 gold. The bound itself is accepted below,
  // and so is 0, which changes nothing.
  EXPECT_EQ(server->Post("/v1/currency/add", {{"currency", "SV"}, {"amount", 501}}, ticket).Kind(), "limit_exceeded");
  EXPECT_EQ(server->Post("/v1/currency/add", {{"currency", "GD"}, {"amount", 1001}}, ticket).Kind(), "limit_exceeded");
  EXPECT_EQ(server->Post("/v1/currency/add", {{"currency", "SV"}, {"amount", -5}}, ticket).Kind(), "invalid_request");
  EXPECT_EQ(server->Post("/v1/currency/add", {{"currency", "XX"}, {"amount", 5}}, ticket).Kind(), "wrong_currency");
  Answer added = server->Post("/v1/currency/add", {{"currency", "SV"}, {"amount", 500}}, ticket);
  EXPECT_EQ(added.body["balance"], 500);
  added = server->Post("/v1/currency/add", {{"currency", "SV"}, {"amount", 0}}, ticket);
  EXPECT_EQ(added.body["balance"], 500);
  const Answer taken = server->Post("/v1/currency/subtract", {{"currency", "SV"}, {"amount", 700}}, ticket);
  // 500 - 700 = -200: a subtraction is not stopped at zero. Negative amounts are refused in both
  // calls, so neither can do the other's work.
  EXPECT_EQ(taken.body["balance"], -200);
  EXPECT_EQ(server->Post("/v1/currency/subtract", {{"currency", "SV"}, {"amount", -1}}, ticket).Kind(),
            "invalid_request");
}

TEST_P(GoodsTest, ReceiveItemGrantsOnlyTheConfiguredReward) {
  const auto [id, ticket] = server->NewPlayer("a");
  // "exchange" is refused here although the store sells it: being in the catalog does not make an
  // item a reward.
  for (const char* item : {"Alphago", "remove_ads", "exchange", "nothing"}) {
    SCOPED_TRACE(item);
    EXPECT_EQ(server->Post("/v1/scripts/receiveItem", {{"args", {{"id", item}}}}, ticket).Kind(), "not_allowed");
  }
  const Answer granted = server->Post("/v1/scripts/receiveItem", {{"args", {{"id", "Geumbyeol"}}}}, ticket);
  ASSERT_EQ(granted.status, 200);
  EXPECT_TRUE(granted.body["result"]["granted"].get<bool>());
  // A second grant changes nothing and is no error.
  const Answer again = server->Post("/v1/scripts/receiveItem", {{"args", {{"id", "Geumbyeol"}}}}, ticket);
  // The flag is the only sign of a repeat; the call itself still succeeds, so a client may safely
  // send it again.
  EXPECT_FALSE(again.body["result"]["granted"].get<bool>());
  EXPECT_EQ(server->Post("/v1/inventory", json::object(), ticket).body["items"].back()["itemId"], "Geumbyeol");
  EXPECT_EQ(server->Post("/v1/scripts/unknownScript", {{"args", json::object()}}, ticket).status, 404);
}

// Runs each test on both storages, so any difference between them shows as a failure under the
// storage's name.
INSTANTIATE_TEST_SUITE_P(Storage, GoodsTest, ::testing::Values(Storage::Sqlite, Storage::Postgres), StorageName);

}  // namespace
}  // namespace services::backend::testing
