/*
 * Runs the manager's money and item operations against the loopback server: purchases, the gold
 * exchange, currency changes, item grants and the paid rename. A test signs up, credits the
 * account in the server's store, starts an operation and steps frames until a callback or a toast
 * reports the result. It then compares the manager's cached values with the server's own balance,
 * since either could be wrong alone. Operations are asynchronous, so a result may be read only
 * after the wait for it.
 */
#include <gtest/gtest.h>

#include "game/backend/BackendMessages.h"
#include "tests/game/backend/BackendManagerFixture.h"

namespace game::testing {
namespace {

namespace msg = backend_messages;

class GoodsFlowTest : public BackendManagerTest {
 protected:
  // Adds money to the signed-in player's account on the server and lets the manager read
  // the balances back (a zero credit refreshes the cached balance from the answer).
  void Fund(std::int64_t gold, std::int64_t silver) {
    // The targets are taken before the credits, from the cached balances, so Fund can be called
    // again on an account that already holds money.
    const std::int64_t goldAfter = manager->Gold() + gold, silverAfter = manager->Silver() + silver;
    // Gold goes in steps of at most 1000 and silver in steps of at most 500: Fund(0, 13000) makes
    // 26 silver credits and no gold one.
    for (std::int64_t g = gold; g > 0; g -= 1000)
      server->GetStore().AddCurrency(manager->Id(), "GD", std::min<std::int64_t>(g, 1000));
    for (std::int64_t s = silver; s > 0; s -= 500)
      server->GetStore().AddCurrency(manager->Id(), "SV", std::min<std::int64_t>(s, 500));
    bool gd = false, sv = false;
    manager->UpdateGold(0, [&] { gd = true; }, {});
    manager->UpdateSilver(0, [&] { sv = true; }, {});
    // Both answers must be in before the cache is compared. A failed ASSERT leaves only this
    // helper; the calling test carries on.
    ASSERT_TRUE(StepUntil([&] { return gd && sv; }));
    ASSERT_EQ(manager->Gold(), goldAfter);
    ASSERT_EQ(manager->Silver(), silverAfter);
  }

  // Fetches a store's list and returns the entry with the given id, so that a purchase carries the
  // price the server published. No error callback is passed, so a failed read shows up as a wait
  // that runs out. A missing id records a failure and returns an empty entry.
  StoreItem Entry(const std::string& store, const std::string& id) {
    std::vector<StoreItem> items;
    bool read = false;
    manager->GetStoreItems(store, [&](const std::vector<StoreItem>& got) { items = got, read = true; }, {});
    EXPECT_TRUE(StepUntil([&] { return read; }));
    for (const StoreItem& item : items) {
      if (item.ItemId == id) return item;
    }
    ADD_FAILURE() << id << " is not in " << store;
    return {};
  }

  // "ok", "error", or "" when no callback ran.
  std::string Buy(const std::string& store, const StoreItem& item) {
    std::string outcome;
    manager->PurchaseItem(
        store, item, [&] { outcome = "ok"; }, [&] { outcome = "error"; });
    // The result of the wait is ignored on purpose: after a time-out the outcome is still empty,
    // and the caller's comparison with "ok" or "error" fails.
    StepUntil([&] { return !outcome.empty(); });
    return outcome;
  }
};

TEST_F(GoodsFlowTest, APurchaseChargesTheCatalogPriceAndOwnsTheItemAtOnce) {
  SignUp("shopper");
  Fund(1000, 9000);
  const StoreItem noName = Entry("Character", "NoName");
  ASSERT_TRUE(noName.IsGold()) << "priced in both currencies: gold";
  EXPECT_EQ(Buy("Character", noName), "ok");
  // The price is 500 gold: 1000 becomes 500 in the cache and on the server, and the silver is
  // untouched.
  EXPECT_EQ(manager->Gold(), 500);
  EXPECT_EQ(manager->Silver(), 9000);
  EXPECT_EQ(Balance("GD"), "500");
  EXPECT_FALSE(manager->IsLoading());
  // The second purchase is refused here, without asking the server.
  EXPECT_EQ(Buy("Character", noName), "error");
  EXPECT_TRUE(Toasted(Localized(msg::ALREADY_OWNED)));
  EXPECT_EQ(Balance("GD"), "500");
  // The owned skins are sorted by their Korean names: 무명 before 유성.
  EXPECT_EQ(manager->Characters(), (std::vector<std::string>{"NoName", "Yusung"}));
}

TEST_F(GoodsFlowTest, PurchaseErrorsShowTheirMessages) {
  SignUp("poor");
  struct Case {
    StoreItem item;
    std::string_view message;
  };
  // The account has no money, and each entry is made by hand to fail one check. At the right price
  // of 2000 silver the funds are missing. At 5 silver the price is reported rather than the funds,
  // so the price is judged first.
  const Case cases[] = {
      {{"Sword", {{"SV", 2000}}}, msg::INSUFFICIENT_FUNDS},
      {{"Sword", {{"SV", 5}}}, msg::WRONG_PRICE},
      {{"Sword", {{"GD", 2000}}}, msg::WRONG_CURRENCY},
      {{"Excalibur", {{"GD", 1}}}, msg::ITEM_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item.ItemId);
    // Without this, a toast left by an earlier case could satisfy the check of a later one.
    platform::Toast::ClearHistory();
    EXPECT_EQ(Buy("Weapon", c.item), "error");
    EXPECT_TRUE(Toasted(Localized(c.message)));
    EXPECT_FALSE(manager->IsLoading());
  }
}

TEST_F(GoodsFlowTest, APurchaseBeforeTheInventoryHasLoadedReloadsIt) {
  std::string outcome;
  // Nobody has signed up, so no inventory is loaded. The outcome is checked without stepping a
  // frame: the error callback has to run inside the call itself.
  manager->PurchaseItem(
      "Weapon", {"Sword", {{"SV", 2000}}}, [&] { outcome = "ok"; }, [&] { outcome = "error"; });
  EXPECT_EQ(outcome, "error");
  EXPECT_TRUE(Toasted(Localized(msg::INVENTORY_NOT_READY)));
}

TEST_F(GoodsFlowTest, RemovingAdsTakesEffectAtOnce) {
  SignUp("adfree");
  Fund(2000, 0);
  EXPECT_FALSE(manager->NoAd());
  // Signing up and funding may already have raised USER_UPDATED, so the count must start from
  // here.
  events.clear();
  EXPECT_EQ(Buy("Miscell", Entry("Miscell", "remove_ads")), "ok");
  EXPECT_TRUE(manager->NoAd());
  EXPECT_GT(CountOf(GameEvent::USER_UPDATED), 0u);
}

TEST_F(GoodsFlowTest, TheExchangeNeedsAThousandGold) {
  SignUp("exchanger");
  // One gold short of the price. The refusal must leave the 100 silver as it was, both in the
  // cache and on the server.
  Fund(999, 100);
  std::string outcome;
  manager->ExchangeGold([&] { outcome = "ok"; }, [&] { outcome = "error"; });
  ASSERT_TRUE(StepUntil([&] { return !outcome.empty(); }));
  EXPECT_EQ(outcome, "error");
  EXPECT_TRUE(Toasted(Localized(msg::INSUFFICIENT_FUNDS)));
  EXPECT_EQ(manager->Silver(), 100);
  EXPECT_EQ(Balance("SV"), "100");

  Fund(1000, 0);
  outcome.clear();
  manager->ExchangeGold([&] { outcome = "ok"; }, [&] { outcome = "error"; });
  ASSERT_TRUE(StepUntil([&] { return !outcome.empty(); }));
  EXPECT_EQ(outcome, "ok");
  // The second funding brings gold to 1999. The exchange takes 1000 and pays 3000 silver, which
  // leaves 999 gold and 3100 silver. The inventory keeps the three items the account started with.
  EXPECT_EQ(manager->Gold(), 999);
  EXPECT_EQ(manager->Silver(), 3100);
  EXPECT_EQ(manager->UserInventory()->size(), 3u) << "the exchange is not owned";
}

TEST_F(GoodsFlowTest, SilverChangesQueueInsteadOfBeingDropped) {
  SignUp("earner");
  manager->SetIsLoading(true);  // a purchase or a screen's wait is in progress
  std::vector<int> order;
  // The three changes are issued back to back with no frame between them. They must finish in the
  // order they were called, and all must count: 500 - 400 + 50 = 150.
  manager->UpdateSilver(500, [&] { order.push_back(1); }, {});
  manager->UpdateSilver(-400, [&] { order.push_back(2); }, {});
  manager->UpdateSilver(50, [&] { order.push_back(3); }, {});
  ASSERT_TRUE(StepUntil([&] { return order.size() == 3; }));
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(manager->Silver(), 150);
  EXPECT_EQ(Balance("SV"), "150");
  EXPECT_TRUE(manager->IsLoading()) << "silver changes leave the busy flag alone";
  // A subtraction may take the balance below zero.
  manager->SetIsLoading(false);
  bool done = false;
  manager->UpdateSilver(-200, [&] { done = true; }, {});
  ASSERT_TRUE(StepUntil([&] { return done; }));
  EXPECT_EQ(manager->Silver(), -50);
}

TEST_F(GoodsFlowTest, ARewardLargerThanTheGamePaysIsRefused) {
  SignUp("greedy");
  bool failed = false;
  // The refusal arrives through the failure callback. The gold call below passes no callbacks, so
  // its toast is the only sign that it ended.
  manager->UpdateSilver(100000, {}, [&] { failed = true; });
  ASSERT_TRUE(StepUntil([&] { return failed; }));
  manager->UpdateGold(5000, {}, {});
  ASSERT_TRUE(StepUntil([&] { return Toasted(Localized(msg::GOLD_FAILED)); }));
  bool credited = false;
  manager->UpdateGold(1000, [&] { credited = true; }, {});
  ASSERT_TRUE(StepUntil([&] { return credited; }));
  EXPECT_TRUE(Toasted("1000골드를 얻었습니다"));
  // Exactly 1000 shows that the refused 5000 added nothing.
  EXPECT_EQ(manager->Gold(), 1000);
}

TEST_F(GoodsFlowTest, ReceiveItemGrantsTheStageSkinOnly) {
  SignUp("receiver");
  bool received = false;
  manager->ReceiveItem("Geumbyeol", [&] { received = true; });
  ASSERT_TRUE(StepUntil([&] { return received; }));
  EXPECT_EQ(manager->Characters(), (std::vector<std::string>{"Geumbyeol", "Yusung"}));
  // The callback would set the flag back to false, so the flag still being true afterwards proves
  // that success was not reported for the refused item.
  manager->ReceiveItem("Gun", [&] { received = false; });
  ASSERT_TRUE(StepUntil([&] { return Toasted("총를 받는데 실패했습니다. 관리자에게 문의해주세요"); }));
  EXPECT_TRUE(received);
  EXPECT_EQ(manager->Weapons(), std::vector<std::string>{"Kunai"});
}

TEST_F(GoodsFlowTest, ThePaidRenameIsOneOperation) {
  SignUp("oldname");
  bool renamed = false;
  // A new account has no gold, so the rename is refused. ChangeNickName is given only a success
  // callback, so refusals are awaited by their toasts.
  manager->ChangeNickName("newname", 500, [&] { renamed = true; });
  ASSERT_TRUE(StepUntil([&] { return Toasted(Localized(msg::INSUFFICIENT_FUNDS)); }));
  EXPECT_FALSE(manager->IsLoading());
  EXPECT_EQ(manager->UserName(), "oldname");

  // Another player holds "Taken", and asking for "taken" is refused, so names are compared without
  // regard to case. The 600 gold stays whole: a refused name costs nothing.
  const auto [other, ticket] = server->NewPlayer("other");
  ASSERT_EQ(server->Post("/v1/profile/display-name", {{"displayName", "Taken"}}, ticket).status, 200);
  Fund(600, 0);
  manager->ChangeNickName("taken", 500, [&] { renamed = true; });
  ASSERT_TRUE(StepUntil([&] { return Toasted(Localized(msg::NAME_TAKEN)); }));
  EXPECT_EQ(Balance("GD"), "600");

  manager->ChangeNickName("newname", 500, [&] { renamed = true; });
  ASSERT_TRUE(StepUntil([&] { return renamed; }));
  EXPECT_EQ(manager->UserName(), "newname");
  // The successful rename takes its 500 from the 600 gold.
  EXPECT_EQ(manager->Gold(), 100);
  EXPECT_EQ(server->GetStore().Profile(manager->Id()).displayName, "newname");
  EXPECT_FALSE(manager->IsLoading());
}

// A title whose new accounts own nothing, to see the default items appear on their own.
class EmptyInventoryTest : public GoodsFlowTest {
 protected:
  // SetUp calls Config on the finished object, so this override is in place when the server is
  // built. It starts from the shipped configuration and leaves out the room-ticket key, which
  // these tests don't use.
  services::backend::TitleConfig Config() override {
    auto config = test_support::ShippedConfig();
    config.initialItems.clear();
    return config;
  }
};

TEST_F(EmptyInventoryTest, OwnedListsAlwaysHoldTheDefaultItem) {
  SignUp("collector");
  // The inventory itself is empty; the default skin, weapon and trap come from the list getters.
  EXPECT_TRUE(manager->UserInventory()->empty());
  EXPECT_EQ(manager->Characters(), std::vector<std::string>{"Yusung"});
  EXPECT_EQ(manager->Weapons(), std::vector<std::string>{"Kunai"});
  EXPECT_EQ(manager->Traps(), std::vector<std::string>{"Plant"});
  // Exactly the price of both skins together, so the silver ends at 0.
  Fund(0, 13000);
  EXPECT_EQ(Buy("Character", Entry("Character", "Mir")), "ok");
  EXPECT_EQ(Buy("Character", Entry("Character", "Mina")), "ok");
  // Bought in the order Mir, Mina; shown as 미나, 미르, 유성 with the default added.
  EXPECT_EQ(manager->Characters(), (std::vector<std::string>{"Mina", "Mir", "Yusung"}));
  EXPECT_EQ(manager->Silver(), 0);
}

}  // namespace
}  // namespace game::testing
