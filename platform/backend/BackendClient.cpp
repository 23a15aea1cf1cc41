/*
 * Sends requests as JSON over HTTP from one worker thread and returns the answers through the post
 * function in the options. The request methods build a body and give it to Call, which packs
 * parsing and delivery into a job's finish step and queues it. Jobs run one at a time in queue
 * order, so calls queued after a login go out with the ticket it brought. The worker alone uses
 * ticket_ here, while jobs_ and stopping_ are shared under mutex_.
 */
#include "platform/backend/BackendClient.h"

#include <httplib.h>

#include <cstdlib>

namespace platform::backend {
namespace {

using nlohmann::json;

// at() throws when a field is missing, and a conversion throws on the wrong type. The parsers here
// rely on Call to turn that into an error result.
std::map<std::string, std::int64_t> Balances(const json& body) {
  return body.at("balances").get<std::map<std::string, std::int64_t>>();
}

std::vector<StatisticInfo> Statistics(const json& body) {
  std::vector<StatisticInfo> out;
  for (const json& entry : body.at("statistics")) out.push_back({entry.at("name"), entry.at("value")});
  return out;
}

// Rows stay in the order of the answer; position is taken from each row, not counted here.
std::vector<LeaderboardEntry> Rows(const json& body) {
  std::vector<LeaderboardEntry> out;
  for (const json& row : body.at("rows")) {
    out.push_back({row.at("playerId"), row.at("displayName"), row.at("position"), row.at("value")});
  }
  return out;
}

AccountInfo Account(const json& body) { return {body.at("playerId"), body.at("displayName")}; }

SignInInfo SignIn(const json& body) { return {body.at("playerId"), body.at("newlyCreated")}; }

// An unset storeId is left out of the body rather than sent as null.
json PurchaseBody(const PurchaseRequest& request) {
  json body{{"itemId", request.itemId}, {"currency", request.currency}, {"price", request.price}};
  if (request.storeId) body["storeId"] = *request.storeId;
  return body;
}

}  // namespace

std::string BackendClient::DefaultUrl() {
  // A variable that is set but empty counts as unset.
  if (const char* url = std::getenv("NINJA_BACKEND_URL"); url != nullptr && *url != '\0') return url;
  return "http://127.0.0.1:" + std::to_string(DEFAULT_PORT);
}

BackendClient::BackendClient(Options options) : options_(std::move(options)) {
  if (options_.baseUrl.empty()) options_.baseUrl = DefaultUrl();
  // Started last, once the base URL is settled, because the worker reads options_ without a lock.
  worker_ = std::thread([this] { Run(); });
}

// Clearing alive_ first silences results that are posted but have not run yet; this holds when
// posted functions run on the thread that destroys the client. Jobs still queued are dropped
// without a callback. The join waits for a request in flight, which may take until its timeouts
// run out.
BackendClient::~BackendClient() {
  *alive_ = false;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  worker_.join();
}

void BackendClient::Enqueue(Job job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  // Notified after the lock is released, so the worker does not wake up just to wait for the
  // mutex.
  wake_.notify_one();
}

// Turns a typed request into a job. Its finish step runs on the worker and parses there, but done
// is called wherever post runs the function it is given. The step captures copies of post and
// alive_ instead of this, so a result that arrives late can find the client gone without touching
// it.
template <class T, class Parse>
void BackendClient::Call(std::string path, json body, Callback<T> done, Parse parse, bool keepsTicket) {
  Job job;
  job.path = std::move(path);
  job.body = std::move(body);
  job.keepsTicket = keepsTicket;
  job.finish = [post = options_.post, alive = alive_, done = std::move(done), parse](const Reply& reply) {
    Result<T> result;
    if (reply.ok) {
      // A parse failure becomes an ordinary error result; left uncaught on the worker thread, it
      // would terminate the program.
      try {
        result.value = parse(reply.body);
      } catch (const std::exception& error) {
        result.error = {ErrorKind::Unknown, std::string("the answer is malformed: ") + error.what()};
      }
    } else {
      result.error = reply.error;
    }
    // Without a callback the request has still been sent; just its result is dropped.
    if (!done) return;
    post([alive, done, result = std::move(result)] {
      if (*alive) done(result);
    });
  };
  Enqueue(std::move(job));
}

void BackendClient::Run() {
  while (true) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      // The condition covers spurious wake-ups as well as a job queued before the wait began.
      wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Sent with the mutex released, so callers can go on queueing while a request is slow.
    const Reply reply = Send(job);
    // Stored before finish posts the result, so a call made from the login's own callback already
    // carries the new ticket. An answer without a text ticket leaves the old one in place.
    if (job.keepsTicket && reply.ok && reply.body.contains("sessionTicket") && reply.body["sessionTicket"].is_string()) {
      ticket_ = reply.body["sessionTicket"].get<std::string>();
    }
    // Cleared after sending, so the logout request itself still carries the ticket, and cleared
    // even when no answer came.
    if (job.forgetsTicket) ticket_.clear();
    if (job.finish) job.finish(reply);
  }
}

// Makes one blocking POST and sorts the outcome. No response is a ConnectionError, and status 200
// with a JSON object is success. Otherwise an "error" object in the body supplies kind and
// message, and anything else becomes Unknown with the HTTP status.
BackendClient::Reply BackendClient::Send(const Job& job) {
  Reply reply;
  httplib::Client http(options_.baseUrl);
  // Connecting, reading and writing each have their own limit, so a request can take longer than
  // timeoutSeconds in total.
  http.set_connection_timeout(options_.timeoutSeconds, 0);
  http.set_read_timeout(options_.timeoutSeconds, 0);
  http.set_write_timeout(options_.timeoutSeconds, 0);
  http.set_tcp_nodelay(true);
  httplib::Headers headers;
  // Until a login has succeeded there is no ticket, and the header is left out.
  if (!ticket_.empty()) headers.emplace("Authorization", "Bearer " + ticket_);
  const auto response = http.Post(job.path, headers, job.body.dump(), "application/json");
  if (!response) {
    reply.error = {ErrorKind::ConnectionError, "no answer from " + options_.baseUrl + ": " + httplib::to_string(response.error())};
    return reply;
  }
  // With exceptions turned off, text that is not JSON gives a discarded value, which is not an
  // object. A 502 with an HTML page therefore ends as "HTTP 502 from" and the path.
  json body = json::parse(response->body, nullptr, false);
  if (response->status == 200 && body.is_object()) {
    reply.ok = true;
    reply.body = std::move(body);
    return reply;
  }
  if (body.is_object() && body.contains("error") && body["error"].is_object()) {
    const json& error = body["error"];
    reply.error.kind = ErrorKindFromWire(error.value("kind", ""));
    reply.error.message = error.value("message", "");
  } else {
    reply.error = {ErrorKind::Unknown, "HTTP " + std::to_string(response->status) + " from " + job.path};
  }
  return reply;
}

void BackendClient::RequestDeviceCode(const std::string& deviceId, const std::string& deviceSecret,
                                      Callback<std::string> done) {
  Call<std::string>("/v1/device/code", {{"deviceId", deviceId}, {"deviceSecret", deviceSecret}}, std::move(done),
                    [](const json& b) { return b.at("code").get<std::string>(); });
}

void BackendClient::LoginWithCode(const std::string& code, bool createAccount, Callback<SignInInfo> done) {
  // The final true is keepsTicket, which makes Run store the session ticket from the answer.
  Call<SignInInfo>("/v1/login/code", {{"code", code}, {"createAccount", createAccount}}, std::move(done), SignIn, true);
}

void BackendClient::LoginWithCustomId(const std::string& customId, bool createAccount, Callback<SignInInfo> done) {
  Call<SignInInfo>("/v1/login/custom", {{"customId", customId}, {"createAccount", createAccount}}, std::move(done), SignIn,
                   true);
}

// Takes its turn in the queue, so requests already waiting still go out with the old ticket. The
// job has no finish step, so a failure is not reported.
void BackendClient::ForgetCredentials() {
  Job job;
  job.path = "/v1/logout";
  job.body = json::object();
  job.forgetsTicket = true;
  Enqueue(std::move(job));
}

void BackendClient::GetTitleData(Callback<std::map<std::string, std::string>> done) {
  Call<std::map<std::string, std::string>>("/v1/title-data", json::object(), std::move(done), [](const json& b) {
    return b.at("data").get<std::map<std::string, std::string>>();
  });
}

void BackendClient::GetProfile(Callback<AccountInfo> done) {
  Call<AccountInfo>("/v1/profile", json::object(), std::move(done), Account);
}

void BackendClient::FindAccountByDisplayName(const std::string& displayName, Callback<AccountInfo> done) {
  Call<AccountInfo>("/v1/accounts/lookup", {{"displayName", displayName}}, std::move(done), Account);
}

void BackendClient::SetDisplayName(const std::string& displayName, const std::optional<PurchaseRequest>& payment,
                                   Callback<std::map<std::string, std::int64_t>> done) {
  json body{{"displayName", displayName}};
  // The payment travels inside the rename request, so name and charge reach the server together
  // instead of as two calls.
  if (payment) body["purchase"] = PurchaseBody(*payment);
  Call<std::map<std::string, std::int64_t>>("/v1/profile/display-name", std::move(body), std::move(done), Balances);
}

void BackendClient::GetUserData(const std::optional<std::vector<std::string>>& keys,
                                Callback<std::map<std::string, std::string>> done) {
  json body = json::object();
  // No keys and an empty list differ on the wire: the first leaves the field out, the second sends
  // an empty array.
  if (keys) body["keys"] = *keys;
  Call<std::map<std::string, std::string>>("/v1/user-data/get", std::move(body), std::move(done), [](const json& b) {
    return b.at("data").get<std::map<std::string, std::string>>();
  });
}

void BackendClient::UpdateUserData(const std::map<std::string, std::string>& data, Callback<Nothing> done) {
  // Success needs just a 200 with a JSON object; the contents are not looked at.
  Call<Nothing>("/v1/user-data/update", {{"data", data}}, std::move(done), [](const json&) { return Nothing{}; });
}

void BackendClient::GetInventory(Callback<InventoryInfo> done) {
  Call<InventoryInfo>("/v1/inventory", json::object(), std::move(done), [](const json& b) {
    InventoryInfo info;
    // An id listed twice in the answer appears twice in the result.
    for (const json& item : b.at("items")) info.items.push_back(item.at("itemId"));
    info.balances = Balances(b);
    return info;
  });
}

void BackendClient::GetStoreItems(const std::string& storeId, Callback<std::vector<StoreItemInfo>> done) {
  Call<std::vector<StoreItemInfo>>("/v1/store", {{"storeId", storeId}}, std::move(done), [](const json& b) {
    std::vector<StoreItemInfo> items;
    for (const json& item : b.at("items")) {
      items.push_back({item.at("itemId"), item.at("prices").get<std::map<std::string, std::uint32_t>>()});
    }
    return items;
  });
}

// Currency and price in the result are read from the answer, not copied from the request.
void BackendClient::PurchaseItem(const PurchaseRequest& request, Callback<PurchaseInfo> done) {
  Call<PurchaseInfo>("/v1/purchase", PurchaseBody(request), std::move(done), [](const json& b) {
    PurchaseInfo info;
    for (const json& item : b.at("items")) info.items.push_back(item.at("itemId"));
    info.currency = b.at("currency");
    info.price = b.at("price");
    info.balances = Balances(b);
    return info;
  });
}

// The balance comes from the answer; nothing is added up on this side.
void BackendClient::AddCurrency(const std::string& currency, std::int64_t amount, Callback<std::int64_t> done) {
  Call<std::int64_t>("/v1/currency/add", {{"currency", currency}, {"amount", amount}}, std::move(done),
                     [](const json& b) { return b.at("balance").get<std::int64_t>(); });
}

void BackendClient::SubtractCurrency(const std::string& currency, std::int64_t amount, Callback<std::int64_t> done) {
  Call<std::int64_t>("/v1/currency/subtract", {{"currency", currency}, {"amount", amount}}, std::move(done),
                     [](const json& b) { return b.at("balance").get<std::int64_t>(); });
}

void BackendClient::ExecuteScript(const std::string& name, const json& args, Callback<json> done) {
  // A script answer without a "result" gives JSON null instead of an error, because value() falls
  // back where at() would throw.
  Call<json>("/v1/scripts/" + name, {{"args", args}}, std::move(done), [](const json& b) { return b.value("result", json()); });
}

void BackendClient::UpdateStatistics(const std::vector<StatisticInfo>& statistics, Callback<std::vector<StatisticInfo>> done) {
  // Starting from an explicit array makes an empty list go out as [], where a default json value
  // would be null.
  json list = json::array();
  for (const StatisticInfo& s : statistics) list.push_back({{"name", s.name}, {"value", s.value}});
  Call<std::vector<StatisticInfo>>("/v1/statistics/update", {{"statistics", list}}, std::move(done), Statistics);
}

void BackendClient::GetStatistics(const std::vector<std::string>& names, Callback<std::vector<StatisticInfo>> done) {
  Call<std::vector<StatisticInfo>>("/v1/statistics/get", {{"names", names}}, std::move(done), Statistics);
}

void BackendClient::GetLeaderboard(const std::string& statistic, std::int64_t start, std::int64_t maxRows,
                                   Callback<std::vector<LeaderboardEntry>> done) {
  Call<std::vector<LeaderboardEntry>>("/v1/leaderboard", {{"statistic", statistic}, {"start", start}, {"max", maxRows}},
                                      std::move(done), Rows);
}

// Names a player where GetLeaderboard takes a start; the answer has the same shape and goes
// through the same parser.
void BackendClient::GetLeaderboardAroundPlayer(const std::string& statistic, const std::string& playerId,
                                               std::int64_t maxRows, Callback<std::vector<LeaderboardEntry>> done) {
  Call<std::vector<LeaderboardEntry>>("/v1/leaderboard/around",
                                      {{"statistic", statistic}, {"playerId", playerId}, {"max", maxRows}},
                                      std::move(done), Rows);
}

}  // namespace platform::backend
