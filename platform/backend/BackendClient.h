#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/backend/BackendError.h"

namespace platform::backend {

// The answer of one call: a value, or the error.
template <class T>
struct Result {
  std::optional<T> value;
  BackendError error;
  bool Ok() const { return value.has_value(); }
};

struct Nothing {};

struct SignInInfo {
  std::string playerId;
  bool newlyCreated = false;
};

struct AccountInfo {
  std::string playerId;
  std::string displayName;
};

struct StoreItemInfo {
  std::string itemId;
  std::map<std::string, std::uint32_t> prices;  // currency code -> price
};

struct InventoryInfo {
  std::vector<std::string> items;  // in the order they were acquired
  std::map<std::string, std::int64_t> balances;
};

struct PurchaseRequest {
  std::string itemId;
  std::optional<std::string> storeId;  // none: bought at the catalog price
  std::string currency;
  std::int64_t price = 0;
};

struct PurchaseInfo {
  std::vector<std::string> items;  // what was bought
  std::string currency;
  std::int64_t price = 0;
  std::map<std::string, std::int64_t> balances;  // after the purchase
};

struct StatisticInfo {
  std::string name;
  std::int64_t value = 0;
};

struct LeaderboardEntry {
  std::string playerId;
  std::string displayName;
  std::int64_t position = 0;
  std::int64_t value = 0;
};

// The game-backend client. Calls go out in order on one worker thread (HTTP never blocks the
// caller); each answer is handed to `post`, which must run it on the caller's thread (the
// game's main thread), so callbacks never run on the worker. A call whose answer arrives
// after the client is gone runs nothing. Every callback may be empty.
class BackendClient {
 public:
  using Poster = std::function<void(std::function<void()>)>;
  template <class T>
  using Callback = std::function<void(const Result<T>&)>;

  static constexpr int DEFAULT_PORT = 47110;

  struct Options {
    std::string baseUrl;      // "http://127.0.0.1:47110"; empty: DefaultUrl()
    Poster post;              // required
    int timeoutSeconds = 5;   // per call; a call that times out fails with ConnectionError
  };

  // NINJA_BACKEND_URL, else the embedded server on this machine.
  static std::string DefaultUrl();

  explicit BackendClient(Options options);
  ~BackendClient();
  BackendClient(const BackendClient&) = delete;
  BackendClient& operator=(const BackendClient&) = delete;

  // Sign-in. A successful sign-in keeps the session ticket for the calls after it.
  void RequestDeviceCode(const std::string& deviceId, const std::string& deviceSecret, Callback<std::string> done);
  void LoginWithCode(const std::string& code, bool createAccount, Callback<SignInInfo> done);
  void LoginWithCustomId(const std::string& customId, bool createAccount, Callback<SignInInfo> done);
  // Ends the session on the server and forgets the ticket.
  void ForgetCredentials();

  // Title and account.
  void GetTitleData(Callback<std::map<std::string, std::string>> done);
  void GetProfile(Callback<AccountInfo> done);
  void FindAccountByDisplayName(const std::string& displayName, Callback<AccountInfo> done);
  // With a payment, the name change and the purchase are one operation; the answer holds
  // the balances after it.
  void SetDisplayName(const std::string& displayName, const std::optional<PurchaseRequest>& payment,
                      Callback<std::map<std::string, std::int64_t>> done);

  // Player data.
  void GetUserData(const std::optional<std::vector<std::string>>& keys, Callback<std::map<std::string, std::string>> done);
  void UpdateUserData(const std::map<std::string, std::string>& data, Callback<Nothing> done);

  // Money and goods.
  void GetInventory(Callback<InventoryInfo> done);
  void GetStoreItems(const std::string& storeId, Callback<std::vector<StoreItemInfo>> done);
  void PurchaseItem(const PurchaseRequest& request, Callback<PurchaseInfo> done);
  void AddCurrency(const std::string& currency, std::int64_t amount, Callback<std::int64_t> done);
  void SubtractCurrency(const std::string& currency, std::int64_t amount, Callback<std::int64_t> done);
  void ExecuteScript(const std::string& name, const nlohmann::json& args, Callback<nlohmann::json> done);

  // Statistics and leaderboards.
  void UpdateStatistics(const std::vector<StatisticInfo>& statistics, Callback<std::vector<StatisticInfo>> done);
  void GetStatistics(const std::vector<std::string>& names, Callback<std::vector<StatisticInfo>> done);
  void GetLeaderboard(const std::string& statistic, std::int64_t start, std::int64_t maxRows,
                      Callback<std::vector<LeaderboardEntry>> done);
  void GetLeaderboardAroundPlayer(const std::string& statistic, const std::string& playerId, std::int64_t maxRows,
                                  Callback<std::vector<LeaderboardEntry>> done);

 private:
  struct Reply {
    bool ok = false;
    nlohmann::json body;
    BackendError error;
  };
  struct Job {
    std::string path;
    nlohmann::json body;
    bool keepsTicket = false;    // a sign-in: remember the answer's ticket
    bool forgetsTicket = false;  // sign-out: drop the ticket after the call
    std::function<void(const Reply&)> finish;  // runs on the worker
  };

  template <class T, class Parse>
  void Call(std::string path, nlohmann::json body, Callback<T> done, Parse parse, bool keepsTicket = false);
  void Enqueue(Job job);
  void Run();
  Reply Send(const Job& job);

  Options options_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::string ticket_;  // worker thread only
  std::thread worker_;
};

}  // namespace platform::backend
