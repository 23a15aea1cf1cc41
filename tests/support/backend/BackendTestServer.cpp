/*
 * Runs a real backend server inside the test process and talks to it over HTTP on the loopback
 * address. A TestDatabase gives the storage, the store works on it with the test's own clock, and
 * the server answers from the store. The Post helpers all end in PostWithHeaders and differ only
 * in the headers they add.
 */
#include "tests/support/backend/BackendTestServer.h"

#include <httplib.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <stdexcept>

#include "common/backend_api/MatchSettlement.h"
#include "common/room_tickets/ServiceSignature.h"
#include "services/backend/Secrets.h"
#include "services/backend/SqliteDatabase.h"
#include "tests/support/SourcePaths.h"

namespace test_support {

using services::backend::Database;
using services::backend::PostgresDatabase;
using services::backend::SqlSession;

std::string PostgresUnderTest() {
  const char* conninfo = std::getenv("NINJA_TEST_POSTGRES");
  return conninfo != nullptr ? conninfo : "";
}

// SQLite gets a file in the scratch folder. Postgres gets a new schema with a random name, so
// tests sharing one cluster do not see each other's tables; the search_path option makes
// unqualified table names land in it.
TestDatabase::TestDatabase(Storage storage) {
  if (storage == Storage::Sqlite) {
    database_ = std::make_unique<services::backend::SqliteDatabase>(folder_.Path("backend.sqlite"));
    return;
  }
  schema_ = "t_" + services::backend::Secrets::RandomHex(8);
  // The schema is created through the admin connection before the test's own database is opened on
  // it.
  Admin().Transact(Database::Mode::Write, [&](SqlSession& s) { s.Exec("CREATE SCHEMA " + schema_); });
  database_ = std::make_unique<PostgresDatabase>(PostgresUnderTest() + " options='-c search_path=" + schema_ + "'");
}

TestDatabase::~TestDatabase() {
  // The test's database is closed before its schema is dropped. An empty schema name means SQLite,
  // which has nothing to drop.
  database_.reset();
  if (schema_.empty()) return;
  try {
    Admin().Transact(Database::Mode::Write, [&](SqlSession& s) { s.Exec("DROP SCHEMA " + schema_ + " CASCADE"); });
  } catch (const std::exception&) {
    // A schema left behind costs nothing: the test cluster is thrown away after the run.
  }
}

// Opened at first use, so SQLite tests never connect to Postgres. It lacks the search_path option
// and works outside the test's schema.
PostgresDatabase& TestDatabase::Admin() {
  if (!admin_) admin_ = std::make_unique<PostgresDatabase>(PostgresUnderTest(), 1);
  return *admin_;
}

services::backend::TitleConfig ShippedConfig() {
  const std::filesystem::path assets = test_support::SourcePath("assets/config");
  return services::backend::TitleConfig::Load(assets / "title.json", assets / "deployment.json");
}

// The clock handed to the store reads `now` at each call, so a test moves the server's time by
// changing it.
BackendTestServer::BackendTestServer(Storage storage, services::backend::TitleConfig config,
                                     services::backend::ConnectionLimits limits)
    : database_(storage), config_(std::move(config)), store_(database_.Get(), config_, [this] { return now; }) {
  store_.Prepare();
  // Port 0 lets the system pick a free port, so servers running side by side do not collide; the
  // client asks Port() for it.
  server_ = std::make_unique<services::backend::BackendServer>(
      store_,
      services::backend::BackendServer::Options{.address = "127.0.0.1", .port = 0, .limits = std::move(limits)});
  std::string error;
  if (!server_->Start(error)) throw std::runtime_error(error);
}

Answer BackendTestServer::PostRaw(const std::string& path, const std::string& body, const std::string& ticket) const {
  std::map<std::string, std::string> headers;
  if (!ticket.empty()) headers.emplace("Authorization", "Bearer " + ticket);
  return PostWithHeaders(path, body, headers);
}

// Signs the call as a service would. The body is turned into text once, and that same text is
// signed and sent, because the signature has to match the bytes that arrive. `signedAt` replaces
// `now` for calls signed at another time.
Answer BackendTestServer::PostService(const std::string& path, const nlohmann::json& body,
                                      std::optional<std::int64_t> signedAt) const {
  if (!config_.serviceKey) throw std::logic_error("the test server's configuration has no service key");
  namespace header = common::backend_api::header;
  const std::int64_t at = signedAt.value_or(now);
  const std::string text = body.dump();
  return PostWithHeaders(path, text,
                         {{header::SERVICE_TIME, std::to_string(at)},
                          {header::SERVICE_SIGNATURE, room_tickets::SignServiceCall(*config_.serviceKey, at, text)}});
}

Answer BackendTestServer::PostWithHeaders(const std::string& path, const std::string& body,
                                          const std::map<std::string, std::string>& headers) const {
  httplib::Client http("127.0.0.1", server_->Port());
  http.set_read_timeout(10, 0);
  const httplib::Headers sent(headers.begin(), headers.end());
  auto response = http.Post(path, sent, body, "application/json");
  Answer answer;
  // Without any response the answer keeps its default values.
  if (!response) return answer;
  answer.status = response->status;
  // The false turns exceptions off: a body that is not JSON gives a discarded value, and the test
  // can still look at the status.
  answer.body = nlohmann::json::parse(response->body, nullptr, false);
  return answer;
}

// Signs in with account creation on, so an unknown id works at once. It throws on failure because
// gtest's ASSERT macros cannot be used in a function that returns a value.
std::pair<std::string, std::string> BackendTestServer::NewPlayer(const std::string& customId) const {
  const Answer answer = Post("/v1/login/custom", {{"customId", customId}, {"createAccount", true}});
  if (answer.status != 200) throw std::runtime_error("sign-in failed: " + answer.body.dump());
  return {answer.body["playerId"], answer.body["sessionTicket"]};
}

}  // namespace test_support
