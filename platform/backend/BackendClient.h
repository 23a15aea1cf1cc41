#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/BackendAnswer.h"
#include "platform/backend/BackendTypes.h"

namespace httplib {
class Client;
}

namespace platform::backend {

// The game-backend client. Calls go out in order on one worker thread (HTTP never blocks the
// caller); each answer is handed to `post`, which must run it on the caller's thread (the
// game's main thread), so callbacks never run on the worker. A call whose answer arrives
// after the client is gone runs nothing. Every callback may be empty.
//
// Every call has one deadline for connecting, sending and receiving the whole answer; a call
// that misses it fails with ConnectionError, however slowly the server keeps talking. A
// failure the server did not state (no answer, the deadline, a malformed answer) is logged
// once, with the call's path, on the poster's thread. Destroying the client abandons the call
// in progress and returns within about a second.
class BackendClient {
 public:
  using Poster = std::function<void(std::function<void()>)>;
  template <class T>
  using Callback = std::function<void(const Result<T>&)>;

  static constexpr int DEFAULT_PORT = 47110;

  struct Options {
    std::string baseUrl;           // "http://127.0.0.1:47110"; empty: DefaultUrl()
    Poster post;                   // required
    double deadlineSeconds = 0.0;  // per call: connecting, sending and the whole answer; 0: DefaultDeadline()
  };

  // NINJA_BACKEND_URL, else the embedded server on this machine.
  static std::string DefaultUrl();
  // NINJA_BACKEND_DEADLINE (seconds, a positive number), else 10 s.
  static double DefaultDeadline();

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
  // A fresh ticket for the room server, naming the signed-in player and its display name.
  void GetRoomTicket(Callback<RoomTicketInfo> done);

  // Player data.
  void GetUserData(const std::optional<std::vector<std::string>>& keys,
                   Callback<std::map<std::string, std::string>> done);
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

  // Matches. The backend may hold a claim until the room server's settlement arrives
  // (MATCH_CLAIM_WAIT_SECONDS), so this call's deadline is at least that wait and a margin.
  void ClaimMatch(const MatchClaim& claim, Callback<MatchClaimAnswer> done);

 private:
  struct Job {
    std::string path;
    nlohmann::json body;
    bool keepsTicket = false;                   // a sign-in: remember the answer's ticket
    bool forgetsTicket = false;                 // sign-out: drop the ticket after the call
    double deadlineSeconds = 0.0;               // 0: the client's deadline
    std::function<void(const Answer&)> finish;  // runs on the worker
  };
  using Clock = std::chrono::steady_clock;

  template <class T>
  void Call(std::string path, nlohmann::json body, Callback<T> done, Result<T> (*read)(const Answer&),
            bool keepsTicket = false, double deadlineSeconds = 0.0);
  void Enqueue(Job job);
  void Run();
  Answer Send(const Job& job);
  // Stops the HTTP request in progress when its deadline passes or the client closes.
  void Watch();

  Options options_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::mutex mutex_;
  std::condition_variable wake_;   // the worker: a job or stopping
  std::condition_variable watch_;  // the watchdog: a request started or ended, or closing
  std::deque<Job> jobs_;
  bool stopping_ = false;
  bool watching_ = true;
  httplib::Client* inFlight_ = nullptr;  // the worker's request; guarded by mutex_
  Clock::time_point deadline_;           // of inFlight_
  bool timedOut_ = false;                // inFlight_ was stopped at its deadline
  std::string ticket_;                   // worker thread only
  std::thread worker_;
  std::thread watchdog_;
};

}  // namespace platform::backend
