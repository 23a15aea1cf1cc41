/*
 * Drives a BackendClient against a BackendTestServer that the fixture builds for each test, and
 * checks results, error kinds, the order of answers and what happens when the server or the client
 * is gone. The client hands an answer to its post function, which puts it in the PostedQueue; the
 * test thread then runs the queue until the callback has stored a result. Wait wraps that round
 * trip for one call and SignIn builds on it, because the inventory and profile calls end in
 * NotSignedIn until a sign-in has given the client a ticket.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "platform/backend/BackendClient.h"
#include "tests/platform/backend/PostedQueue.h"
#include "tests/support/backend/BackendTestServer.h"

namespace platform::backend::testing {
namespace {

using services::backend::testing::BackendTestServer;
using services::backend::testing::Storage;

class BackendClientTest : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse. The client's initializer needs the
  // server's address and its post function uses the queue, so the client must come last and go
  // first.
  BackendTestServer server{Storage::Sqlite};
  PostedQueue queue;
  std::unique_ptr<BackendClient> client = MakeClient(server.Url());

  std::unique_ptr<BackendClient> MakeClient(const std::string& url) {
    // The post function captures the fixture, so a client made here must not outlive it. The
    // offline client of a later test posts to the same queue.
    return std::make_unique<BackendClient>(BackendClient::Options{
        .baseUrl = url, .post = [this](std::function<void()> work) { queue.Post(std::move(work)); }});
  }

  template <class T>
  Result<T> Wait(const std::function<void(BackendClient::Callback<T>)>& call) {
    // Filled by the callback while RunUntil drains the queue on this same thread, so it needs no
    // lock.
    std::optional<Result<T>> result;
    const auto caller = std::this_thread::get_id();
    call([&](const Result<T>& r) {
      EXPECT_EQ(std::this_thread::get_id(), caller) << "callbacks run on the poster's thread";
      result = r;
    });
    EXPECT_TRUE(queue.RunUntil([&] { return result.has_value(); }));
    // After a time-out the expectation above has already failed; the default result avoids reading
    // an empty optional.
    return result.value_or(Result<T>{});
  }

  SignInInfo SignIn(const std::string& customId) {
    auto result = Wait<SignInInfo>([&](auto done) { client->LoginWithCustomId(customId, true, done); });
    EXPECT_TRUE(result.Ok()) << result.error.message;
    return result.value.value_or(SignInInfo{});
  }
};

TEST_F(BackendClientTest, ASignInKeepsTheTicketForTheCallsAfterIt) {
  auto before = Wait<InventoryInfo>([&](auto done) { client->GetInventory(done); });
  EXPECT_EQ(before.error.kind, ErrorKind::NotSignedIn);
  const SignInInfo signIn = SignIn("qa");
  EXPECT_TRUE(signIn.newlyCreated);
  auto inventory = Wait<InventoryInfo>([&](auto done) { client->GetInventory(done); });
  ASSERT_TRUE(inventory.Ok());
  // What a fresh account owns. The purchase test relies on Kunai being among these.
  EXPECT_EQ(inventory.value->items, (std::vector<std::string>{"Yusung", "Kunai", "Plant"}));
  EXPECT_EQ(inventory.value->balances.at("GD"), 0);

  client->ForgetCredentials();
  auto after = Wait<AccountInfo>([&](auto done) { client->GetProfile(done); });
  EXPECT_EQ(after.error.kind, ErrorKind::NotSignedIn);
}

TEST_F(BackendClientTest, ServerErrorsArriveWithTheirKinds) {
  SignIn("qa");
  struct Case {
    const char* what;
    PurchaseRequest request;
    ErrorKind kind;
  };
  // Each row breaks one rule of a purchase by an account that starts with no SV. The Sword rows
  // show its price as 2000 SV, so 2000 GD fails on the currency and 1 SV on the price. Kunai is
  // already owned, and that is reported ahead of the missing funds. No row succeeds, so the rows
  // don't affect one another.
  const Case cases[] = {
      {"unknown item", {"Excalibur", "Weapon", "GD", 1}, ErrorKind::ItemNotFound},
      {"wrong currency", {"Sword", "Weapon", "GD", 2000}, ErrorKind::WrongCurrency},
      {"wrong price", {"Sword", "Weapon", "SV", 1}, ErrorKind::WrongPrice},
      {"insufficient funds", {"Sword", "Weapon", "SV", 2000}, ErrorKind::InsufficientFunds},
      {"owned already", {"Kunai", "Weapon", "SV", 1000}, ErrorKind::Duplicate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto result = Wait<PurchaseInfo>([&](auto done) { client->PurchaseItem(c.request, done); });
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.error.kind, c.kind);
    EXPECT_FALSE(result.error.message.empty());
  }
  auto lookup = Wait<AccountInfo>([&](auto done) { client->FindAccountByDisplayName("nobody", done); });
  EXPECT_EQ(lookup.error.kind, ErrorKind::AccountNotFound);
  auto script = Wait<nlohmann::json>([&](auto done) { client->ExecuteScript("receiveItem", {{"id", "Gun"}}, done); });
  EXPECT_EQ(script.error.kind, ErrorKind::NotAllowed);
  // Naming exp twice in one update is what makes this a Duplicate.
  auto statistic = Wait<std::vector<StatisticInfo>>([&](auto done) {
    client->UpdateStatistics({{"exp", 1}, {"exp", 2}}, done);
  });
  EXPECT_EQ(statistic.error.kind, ErrorKind::Duplicate);
  auto bounded = Wait<std::int64_t>([&](auto done) { client->AddCurrency("SV", 100000, done); });
  EXPECT_EQ(bounded.error.kind, ErrorKind::LimitExceeded);
}

TEST_F(BackendClientTest, CallsRunInOrderAndCarryTheirAnswers) {
  const SignInInfo me = SignIn("qa");
  // The three calls are issued without waiting in between, and the callbacks append as they run,
  // so the vector checks order as well as values: 0 + 500 = 500, 500 - 200 = 300, 300 + 0 = 300. A
  // failed call would leave -1 in its place.
  std::vector<std::int64_t> balances;
  client->AddCurrency("SV", 500, [&](const Result<std::int64_t>& r) { balances.push_back(r.value.value_or(-1)); });
  client->SubtractCurrency("SV", 200, [&](const Result<std::int64_t>& r) { balances.push_back(r.value.value_or(-1)); });
  client->AddCurrency("SV", 0, [&](const Result<std::int64_t>& r) { balances.push_back(r.value.value_or(-1)); });
  ASSERT_TRUE(queue.RunUntil([&] { return balances.size() == 3; }));
  EXPECT_EQ(balances, (std::vector<std::int64_t>{500, 300, 300}));

  auto stats = Wait<std::vector<StatisticInfo>>([&](auto done) { client->UpdateStatistics({{"stage1", -250}}, done); });
  ASSERT_TRUE(stats.Ok());
  auto rows = Wait<std::vector<LeaderboardEntry>>(
      [&](auto done) { client->GetLeaderboardAroundPlayer("stage1", me.playerId, 1, done); });
  ASSERT_TRUE(rows.Ok());
  ASSERT_EQ(rows.value->size(), 1u);
  // A negative score is kept as it is, and positions count from 0, so the one ranked player stands
  // at 0.
  EXPECT_EQ(rows.value->front().value, -250);
  EXPECT_EQ(rows.value->front().position, 0);
  auto store = Wait<std::vector<StoreItemInfo>>([&](auto done) { client->GetStoreItems("Trap", done); });
  ASSERT_TRUE(store.Ok());
  EXPECT_EQ(store.value->front().itemId, "Plant");
  EXPECT_EQ(store.value->front().prices.at("SV"), 1000u);
}

TEST_F(BackendClientTest, NoServerGivesAConnectionError) {
  // A port nobody listens on: bind one, note it, close it.
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed port lets the system pick a free one, which getsockname reads back below. The
  // socket is bound but not set to listen.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const int port = ntohs(address.sin_port);
  ::close(probe);
  auto offline = MakeClient("http://127.0.0.1:" + std::to_string(port));
  std::optional<Result<std::map<std::string, std::string>>> result;
  // Made without a sign-in on purpose: the expected ConnectionError shows that this call is tried
  // without a ticket.
  offline->GetTitleData([&](const auto& r) { result = r; });
  ASSERT_TRUE(queue.RunUntil([&] { return result.has_value(); }));
  EXPECT_EQ(result->error.kind, ErrorKind::ConnectionError);
}

TEST_F(BackendClientTest, AnswersArrivingAfterTheClientIsGoneRunNothing) {
  SignIn("qa");
  bool called = false;
  client->GetInventory([&](const auto&) { called = true; });
  // Let the answer reach the queue, then drop the client before the queue runs.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Polls Pending instead of calling RunUntil, which would run the answer while the client still
  // exists.
  while (queue.Pending() == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(queue.Pending(), 1u);
  client.reset();
  // The posted work does run here, after its client is gone; it must notice that and leave the
  // callback alone.
  queue.RunUntil([&] { return queue.Pending() == 0; });
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace platform::backend::testing
