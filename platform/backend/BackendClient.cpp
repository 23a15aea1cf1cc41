/*
 * Sends backend calls one at a time from a worker thread and hands typed results back through the
 * post function of the options. Each public call builds a JSON body and goes through Call, which
 * queues a job; Run takes jobs in order, Send does the HTTP exchange, and the job's finish
 * function reads the answer and posts the callback. A watchdog thread ends requests that pass
 * their deadline or are caught by shutdown. The mutex guards the queue, the stop flags and the
 * request in flight, while the session ticket is used by the worker alone.
 */
#include "platform/backend/BackendClient.h"

#include <httplib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/backend_api/ApiJson.h"
#include "common/backend_api/ApiNames.h"
#include "engine/base/Log.h"

namespace platform::backend {
namespace {

using nlohmann::json;
namespace field = common::backend_api::field;
namespace route = common::backend_api::route;

// A connection attempt lasts at most this long, and is made again while the deadline allows:
// a connect that hangs can only be abandoned between attempts. Seconds.
constexpr double CONNECT_ATTEMPT_SECONDS = 1.0;
// How often a stopped request is stopped again until the worker lets go of it. Milliseconds.
constexpr int RESTOP_MILLISECONDS = 50;
// A claim's deadline beyond the backend's longest wait for the settlement. Seconds.
constexpr double CLAIM_DEADLINE_MARGIN_SECONDS = 5.0;

// Shared by plain purchases and paid renames. The store id is left out when unset, not sent as
// null.
json PurchaseBody(const PurchaseRequest& request) {
  json body{{field::ITEM_ID, request.itemId}, {field::CURRENCY, request.currency}, {field::PRICE, request.price}};
  if (request.storeId) body[field::STORE_ID] = *request.storeId;
  return body;
}

// The HTTP library takes whole seconds and microseconds apart, so 1.25 becomes 1 and 250000. Read
// and write limits apply to each wait on the socket, not to the whole exchange; a server that
// trickles bytes could outlast them, which is why the watchdog exists as well.
void SetTimeouts(httplib::Client& http, double seconds, double connectSeconds) {
  auto whole = [](double s) { return static_cast<time_t>(s); };
  auto micros = [](double s) { return static_cast<time_t>((s - std::floor(s)) * 1e6); };
  http.set_connection_timeout(whole(connectSeconds), micros(connectSeconds));
  http.set_read_timeout(whole(seconds), micros(seconds));
  http.set_write_timeout(whole(seconds), micros(seconds));
}

}  // namespace

// A variable that is set but empty counts as unset.
std::string BackendClient::DefaultUrl() {
  if (const char* url = std::getenv("NINJA_BACKEND_URL"); url != nullptr && *url != '\0') return url;
  return "http://127.0.0.1:" + std::to_string(DEFAULT_PORT);
}

double BackendClient::DefaultDeadline() {
  constexpr double FALLBACK = 10.0;
  const char* text = std::getenv("NINJA_BACKEND_DEADLINE");
  if (text == nullptr || *text == '\0') return FALLBACK;
  char* end = nullptr;
  const double seconds = std::strtod(text, &end);
  // The whole text has to be a number: "10s" stops at the "s" and falls back, as do "0", "-3",
  // "nan" and "inf".
  if (*end != '\0' || !std::isfinite(seconds) || seconds <= 0.0) {
    engine::Log::Error(std::string("Backend: NINJA_BACKEND_DEADLINE \"") + text +
                       "\" is no positive number of seconds; using 10");
    return FALLBACK;
  }
  return seconds;
}

// The options are completed before the threads start, because both the worker and later calls read
// them without a lock.
BackendClient::BackendClient(Options options) : options_(std::move(options)) {
  if (options_.baseUrl.empty()) options_.baseUrl = DefaultUrl();
  if (options_.deadlineSeconds <= 0.0) options_.deadlineSeconds = DefaultDeadline();
  worker_ = std::thread([this] { Run(); });
  watchdog_ = std::thread([this] { Watch(); });
}

// The order matters. Clearing the alive flag silences results already posted, and clearing the
// queue drops unsent jobs, whose callbacks never run. The worker is joined while the watchdog
// still runs, since the watchdog is what breaks off a request in flight; only then is the watchdog
// told to end. Stopping it first could leave the join waiting for the request's own timeouts.
BackendClient::~BackendClient() {
  *alive_ = false;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  watch_.notify_all();
  worker_.join();
  {
    std::lock_guard lock(mutex_);
    watching_ = false;
  }
  watch_.notify_all();
  watchdog_.join();
}

// May be called from any thread, and returns without waiting for the network.
void BackendClient::Enqueue(Job job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

// Wraps a typed callback into an untyped job. The read function is called on the worker, so
// parsing costs the receiving thread nothing; only the finished result is posted. A deadline of 0
// or less means the client's default.
template <class T>
void BackendClient::Call(std::string path, json body, Callback<T> done, Result<T> (*read)(const Answer&),
                         bool keepsTicket, double deadlineSeconds) {
  Job job;
  job.path = std::move(path);
  job.body = std::move(body);
  job.keepsTicket = keepsTicket;
  job.deadlineSeconds = deadlineSeconds;
  // Captures copies and not the client itself, because what it posts may still be waiting when the
  // client is gone.
  job.finish = [post = options_.post, alive = alive_, path = job.path, done = std::move(done),
                read](const Answer& answer) {
    Result<T> result = read(answer);
    const bool log = !result.Ok() && LoggedByClient(result.error.kind);
    // With no callback and nothing to log, nothing is posted at all.
    if (!done && !log) return;
    post([alive, path, done, log, result = std::move(result)] {
      // Checked when the posted function runs, not when it is posted, as the client may have been
      // destroyed in between. In that case neither the log line nor the callback happens.
      if (!*alive) return;
      // A malformed answer is the server's fault and an error; no answer at all (no server, or
      // the deadline passed) is the network's, and only a debug line: offline play retries it.
      if (log) {
        engine::Log::Write(
            result.error.kind == ErrorKind::MalformedAnswer ? engine::LogLevel::Error : engine::LogLevel::Debug,
            "Backend: " + path + ": " + result.error.message);
      }
      if (done) done(result);
    });
  };
  Enqueue(std::move(job));
}

// The single worker gives calls their order: a call queued after a sign-in is sent once that
// sign-in has been answered, and so carries its ticket. It also means that a slow call holds up
// those behind it.
void BackendClient::Run() {
  while (true) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Sent without holding the mutex, so new calls can be queued and the watchdog can act
    // meanwhile.
    const Answer answer = Send(job);
    {
      std::lock_guard lock(mutex_);
      // During shutdown the answer is dropped without its callback, as it may just be the result
      // of the request being broken off.
      if (stopping_) return;
    }
    // Stored before finish posts the result, so a call made from the sign-in's callback already
    // goes out with the new ticket. A failed sign-in leaves the earlier ticket in place.
    if (job.keepsTicket && answer.ok && answer.body.contains(field::SESSION_TICKET) &&
        answer.body[field::SESSION_TICKET].is_string()) {
      ticket_ = answer.body[field::SESSION_TICKET].get<std::string>();
    }
    // Happens whatever the answer was, so a logout without a connection still forgets the ticket
    // here. The request itself was sent with it.
    if (job.forgetsTicket) ticket_.clear();
    if (job.finish) job.finish(answer);
  }
}

// Carries out one job, blocking until there is an answer, an error or the deadline. The deadline
// is fixed once at the start and covers all connection attempts together, not each of them.
Answer BackendClient::Send(const Job& job) {
  const double deadlineSeconds = job.deadlineSeconds > 0.0 ? job.deadlineSeconds : options_.deadlineSeconds;
  const Clock::time_point deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(deadlineSeconds));
  httplib::Client http(options_.baseUrl);
  http.set_tcp_nodelay(true);
  httplib::Headers headers;
  if (!ticket_.empty()) headers.emplace("Authorization", "Bearer " + ticket_);
  const std::string body = job.body.dump();
  {
    // Shows the request to the watchdog, with its deadline and a cleared timeout flag in the same
    // locked step, so that a timeout of the previous job cannot be taken for this one's. The
    // notify below wakes the watchdog, which may be waiting without a time limit.
    std::lock_guard lock(mutex_);
    inFlight_ = &http;
    deadline_ = deadline;
    timedOut_ = false;
  }
  watch_.notify_all();
  httplib::Result response{nullptr, httplib::Error::Unknown};
  while (true) {
    const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
    {
      std::lock_guard lock(mutex_);
      // If this ends the loop before the first attempt, response still holds the Unknown error it
      // was created with.
      if (stopping_ || timedOut_ || left <= 0.0) break;
    }
    // The limits shrink with the time left. With a deadline of 2.5 s and a host that never
    // responds, the attempts get about 1, 1 and 0.5 s.
    SetTimeouts(http, left, std::min(left, CONNECT_ATTEMPT_SECONDS));
    response = http.Post(job.path, headers, body, "application/json");
    // Nothing was sent when the connection was not made, so another attempt is safe.
    if (response || response.error() != httplib::Error::ConnectionTimeout) break;
  }
  bool timedOut = false;
  {
    std::lock_guard lock(mutex_);
    // The client is a local variable, so the pointer has to be withdrawn under the mutex before
    // this function returns; the watchdog would otherwise stop a destroyed object.
    inFlight_ = nullptr;
    timedOut = timedOut_ || Clock::now() >= deadline;
  }
  // A complete response wins even if the deadline passed just as it came in.
  if (response) return ReadAnswer(response->status, response->body);
  Answer answer;
  if (timedOut) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", deadlineSeconds);
    answer.error = {ErrorKind::ConnectionError,
                    "timed out: no complete answer from " + options_.baseUrl + " within " + seconds + " s"};
  } else {
    answer.error = {ErrorKind::ConnectionError,
                    "no answer from " + options_.baseUrl + ": " + httplib::to_string(response.error())};
  }
  return answer;
}

// Has three states: nothing in flight, where it waits for a notify; a request within its deadline,
// where it sleeps until then; and a request that must end, which it stops again and again. Every
// wake-up goes back to the top and checks afresh, so early wake-ups and a request that changed
// during the sleep do no harm.
void BackendClient::Watch() {
  std::unique_lock lock(mutex_);
  while (watching_) {
    if (inFlight_ == nullptr) {
      watch_.wait(lock);
      continue;
    }
    if (stopping_ || Clock::now() >= deadline_) {
      // Shutdown is not recorded as a timeout.
      timedOut_ = !stopping_;
      // Shuts the request's socket down, so the worker's blocking read or write ends at once.
      // A request not yet on its socket is stopped on the next round.
      inFlight_->stop();
      // The wait gives up the mutex, which the worker needs in order to withdraw its request.
      // Until it has, the next round stops the request once more.
      watch_.wait_for(lock, std::chrono::milliseconds(RESTOP_MILLISECONDS));
      continue;
    }
    watch_.wait_until(lock, deadline_);
  }
}

void BackendClient::RequestDeviceCode(const std::string& deviceId, const std::string& deviceSecret,
                                      Callback<std::string> done) {
  Call<std::string>(route::DEVICE_CODE, {{field::DEVICE_ID, deviceId}, {field::DEVICE_SECRET, deviceSecret}},
                    std::move(done), ReadDeviceCode);
}

void BackendClient::LoginWithCode(const std::string& code, bool createAccount, Callback<SignInInfo> done) {
  Call<SignInInfo>(route::LOGIN_CODE, {{field::CODE, code}, {field::CREATE_ACCOUNT, createAccount}}, std::move(done),
                   ReadSignIn, true);
}

void BackendClient::LoginWithCustomId(const std::string& customId, bool createAccount, Callback<SignInInfo> done) {
  Call<SignInInfo>(route::LOGIN_CUSTOM, {{field::CUSTOM_ID, customId}, {field::CREATE_ACCOUNT, createAccount}},
                   std::move(done), ReadSignIn, true);
}

// Queued like any other call, so calls made before it still go out with the ticket. The job has no
// finish function: nobody is told of the outcome, and a failure is not logged.
void BackendClient::ForgetCredentials() {
  Job job;
  job.path = route::LOGOUT;
  job.body = json::object();
  job.forgetsTicket = true;
  Enqueue(std::move(job));
}

void BackendClient::GetTitleData(Callback<std::map<std::string, std::string>> done) {
  Call<std::map<std::string, std::string>>(route::TITLE_DATA, json::object(), std::move(done), ReadTextData);
}

void BackendClient::GetProfile(Callback<AccountInfo> done) {
  Call<AccountInfo>(route::PROFILE, json::object(), std::move(done), ReadAccount);
}

void BackendClient::FindAccountByDisplayName(const std::string& displayName, Callback<AccountInfo> done) {
  Call<AccountInfo>(route::ACCOUNT_LOOKUP, {{field::DISPLAY_NAME, displayName}}, std::move(done), ReadAccount);
}

// The payment travels inside the rename request, so the two are one call with one answer, which
// brings the balances.
void BackendClient::SetDisplayName(const std::string& displayName, const std::optional<PurchaseRequest>& payment,
                                   Callback<std::map<std::string, std::int64_t>> done) {
  json body{{field::DISPLAY_NAME, displayName}};
  if (payment) body[field::PURCHASE] = PurchaseBody(*payment);
  Call<std::map<std::string, std::int64_t>>(route::DISPLAY_NAME, std::move(body), std::move(done), ReadBalances);
}

void BackendClient::GetRoomTicket(Callback<RoomTicketInfo> done) {
  Call<RoomTicketInfo>(route::ROOM_TICKET, json::object(), std::move(done), ReadRoomTicket);
}

// No keys at all leaves the field out, while an empty list is sent as an empty list; the server
// can tell the two apart.
void BackendClient::GetUserData(const std::optional<std::vector<std::string>>& keys,
                                Callback<std::map<std::string, std::string>> done) {
  json body = json::object();
  if (keys) body[field::KEYS] = *keys;
  Call<std::map<std::string, std::string>>(route::USER_DATA_GET, std::move(body), std::move(done), ReadTextData);
}

void BackendClient::UpdateUserData(const std::map<std::string, std::string>& data, Callback<Nothing> done) {
  Call<Nothing>(route::USER_DATA_UPDATE, {{field::DATA, data}}, std::move(done), ReadNothing);
}

void BackendClient::GetInventory(Callback<InventoryInfo> done) {
  Call<InventoryInfo>(route::INVENTORY, json::object(), std::move(done), ReadInventory);
}

void BackendClient::GetStoreItems(const std::string& storeId, Callback<std::vector<StoreItemInfo>> done) {
  Call<std::vector<StoreItemInfo>>(route::STORE, {{field::STORE_ID, storeId}}, std::move(done), ReadStoreItems);
}

void BackendClient::PurchaseItem(const PurchaseRequest& request, Callback<PurchaseInfo> done) {
  Call<PurchaseInfo>(route::PURCHASE, PurchaseBody(request), std::move(done), ReadPurchase);
}

void BackendClient::AddCurrency(const std::string& currency, std::int64_t amount, Callback<std::int64_t> done) {
  Call<std::int64_t>(route::CURRENCY_ADD, {{field::CURRENCY, currency}, {field::AMOUNT, amount}}, std::move(done),
                     ReadBalance);
}

void BackendClient::SubtractCurrency(const std::string& currency, std::int64_t amount, Callback<std::int64_t> done) {
  Call<std::int64_t>(route::CURRENCY_SUBTRACT, {{field::CURRENCY, currency}, {field::AMOUNT, amount}}, std::move(done),
                     ReadBalance);
}

// The script's name becomes the end of the path, and the arguments are wrapped under one field
// whatever their JSON type.
void BackendClient::ExecuteScript(const std::string& name, const json& args, Callback<json> done) {
  Call<json>(route::SCRIPTS + name, {{field::ARGS, args}}, std::move(done), ReadScriptResult);
}

void BackendClient::UpdateStatistics(const std::vector<StatisticInfo>& statistics,
                                     Callback<std::vector<StatisticInfo>> done) {
  Call<std::vector<StatisticInfo>>(route::STATISTICS_UPDATE,
                                   {{field::STATISTICS, common::backend_api::StatisticList(statistics)}},
                                   std::move(done), ReadStatistics);
}

void BackendClient::GetStatistics(const std::vector<std::string>& names, Callback<std::vector<StatisticInfo>> done) {
  Call<std::vector<StatisticInfo>>(route::STATISTICS_GET, {{field::NAMES, names}}, std::move(done), ReadStatistics);
}

void BackendClient::GetLeaderboard(const std::string& statistic, std::int64_t start, std::int64_t maxRows,
                                   Callback<std::vector<LeaderboardEntry>> done) {
  Call<std::vector<LeaderboardEntry>>(route::LEADERBOARD,
                                      {{field::STATISTIC, statistic}, {field::START, start}, {field::MAX, maxRows}},
                                      std::move(done), ReadLeaderboard);
}

void BackendClient::GetLeaderboardAroundPlayer(const std::string& statistic, const std::string& playerId,
                                               std::int64_t maxRows, Callback<std::vector<LeaderboardEntry>> done) {
  Call<std::vector<LeaderboardEntry>>(
      route::LEADERBOARD_AROUND, {{field::STATISTIC, statistic}, {field::PLAYER_ID, playerId}, {field::MAX, maxRows}},
      std::move(done), ReadLeaderboard);
}

// The server may hold a claim's answer back while it waits for the settlement, so the deadline
// must be longer than that wait. A wait of 20 s, for example, gives max(10, 20 + 5) = 25 s with
// the default deadline of 10, while a longer configured deadline is kept. Calls queued behind the
// claim wait for it to end.
void BackendClient::ClaimMatch(const MatchClaim& claim, Callback<MatchClaimAnswer> done) {
  const double deadline =
      std::max(options_.deadlineSeconds, common::backend_api::MATCH_CLAIM_WAIT_SECONDS + CLAIM_DEADLINE_MARGIN_SECONDS);
  Call<MatchClaimAnswer>(common::backend_api::route::MATCH_CLAIM, common::backend_api::ToJson(claim), std::move(done),
                         ReadMatchClaimAnswer, false, deadline);
}

}  // namespace platform::backend
