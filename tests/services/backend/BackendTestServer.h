#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "services/backend/BackendServer.h"
#include "services/backend/PostgresDatabase.h"
#include "services/backend/Secrets.h"
#include "services/backend/SqliteDatabase.h"
#include "services/backend/Store.h"
#include "services/backend/TitleConfig.h"

namespace services::backend::testing {

enum class Storage { Sqlite, Postgres };

inline std::string StorageName(const ::testing::TestParamInfo<Storage>& info) {
  return info.param == Storage::Sqlite ? "Sqlite" : "Postgres";
}

// The PostgreSQL server of the test run (scripts/test.sh starts one); empty when none.
inline std::string PostgresUnderTest() {
  const char* conninfo = std::getenv("NINJA_TEST_POSTGRES");
  return conninfo != nullptr ? conninfo : "";
}

// A database of its own for one test: a temporary SQLite file, or a fresh schema on the
// test PostgreSQL server (dropped afterwards), so tests may run in parallel.
class TestDatabase {
 public:
  explicit TestDatabase(Storage storage) : storage_(storage) {
    std::string pattern = (std::filesystem::temp_directory_path() / "backend-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    if (storage == Storage::Sqlite) {
      database_ = std::make_unique<SqliteDatabase>(dir_ / "backend.sqlite");
    } else {
      schema_ = "t_" + Secrets::RandomHex(8);
      Admin().Transact(Database::Mode::Write, [&](SqlSession& s) { s.Exec("CREATE SCHEMA " + schema_); });
      database_ = std::make_unique<PostgresDatabase>(PostgresUnderTest() + " options='-c search_path=" + schema_ + "'");
    }
  }
  ~TestDatabase() {
    database_.reset();
    if (!schema_.empty()) {
      try {
        Admin().Transact(Database::Mode::Write, [&](SqlSession& s) { s.Exec("DROP SCHEMA " + schema_ + " CASCADE"); });
      } catch (const std::exception&) {
      }
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  Database& Get() { return *database_; }
  const std::filesystem::path& Dir() const { return dir_; }

 private:
  PostgresDatabase& Admin() {
    if (!admin_) admin_ = std::make_unique<PostgresDatabase>(PostgresUnderTest(), 1);
    return *admin_;
  }

  Storage storage_;
  std::filesystem::path dir_;
  std::string schema_;
  std::unique_ptr<PostgresDatabase> admin_;
  std::unique_ptr<Database> database_;
};

// The title configuration the game ships.
inline TitleConfig ShippedConfig() {
  const std::filesystem::path assets = std::filesystem::path(NINJA_SOURCE_DIR) / "assets" / "config";
  return TitleConfig::Load(assets / "title.json", assets / "deployment.json");
}

struct Answer {
  int status = 0;  // 0: no answer
  nlohmann::json body;

  std::string Kind() const { return body.contains("error") ? body["error"].value("kind", "") : std::string(); }
};

// A real backend server on a free loopback port over a test database, and a plain HTTP
// client to talk to it.
class BackendTestServer {
 public:
  explicit BackendTestServer(Storage storage, TitleConfig config = ShippedConfig(), ConnectionLimits limits = {})
      : database_(storage), config_(std::move(config)), store_(database_.Get(), config_, [this] { return now; }) {
    store_.Prepare();
    server_ = std::make_unique<BackendServer>(
        store_, BackendServer::Options{.address = "127.0.0.1", .port = 0, .limits = std::move(limits)});
    std::string error;
    if (!server_->Start(error)) throw std::runtime_error(error);
  }

  Answer Post(const std::string& path, const nlohmann::json& body, const std::string& ticket = "") const {
    return PostRaw(path, body.dump(), ticket);
  }
  Answer PostRaw(const std::string& path, const std::string& body, const std::string& ticket = "") const {
    httplib::Client http("127.0.0.1", server_->Port());
    http.set_read_timeout(10, 0);
    httplib::Headers headers;
    if (!ticket.empty()) headers.emplace("Authorization", "Bearer " + ticket);
    auto response = http.Post(path, headers, body, "application/json");
    Answer answer;
    if (!response) return answer;
    answer.status = response->status;
    answer.body = nlohmann::json::parse(response->body, nullptr, false);
    return answer;
  }

  // Signs in with a custom id (creating the account); returns {playerId, ticket}.
  std::pair<std::string, std::string> NewPlayer(const std::string& customId) const {
    const Answer answer = Post("/v1/login/custom", {{"customId", customId}, {"createAccount", true}});
    if (answer.status != 200) throw std::runtime_error("sign-in failed: " + answer.body.dump());
    return {answer.body["playerId"], answer.body["sessionTicket"]};
  }

  int Port() const { return server_->Port(); }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(Port()); }
  Store& GetStore() { return store_; }
  const TitleConfig& Config() const { return config_; }

  std::int64_t now = 1'800'000'000;  // the store's clock, seconds; tests move it

 private:
  TestDatabase database_;
  TitleConfig config_;
  Store store_;
  std::unique_ptr<BackendServer> server_;
};

// Parameterised over the two databases; the PostgreSQL half is skipped, saying so, when the
// run has no PostgreSQL server.
class BackendApiTest : public ::testing::TestWithParam<Storage> {
 protected:
  void SetUp() override {
    if (GetParam() == Storage::Postgres && PostgresUnderTest().empty()) {
      GTEST_SKIP() << "NINJA_TEST_POSTGRES is not set: no PostgreSQL server for this run";
    }
    server = std::make_unique<BackendTestServer>(GetParam(), Config());
  }
  // Tests that need another configuration override this.
  virtual TitleConfig Config() { return ShippedConfig(); }

  // Gives the account money through the administration path (the API caps additions).
  void Fund(const std::string& playerId, std::int64_t gold, std::int64_t silver) {
    while (gold > 0) {
      const std::int64_t step = std::min<std::int64_t>(gold, 1000);
      server->GetStore().AddCurrency(playerId, "GD", step);
      gold -= step;
    }
    while (silver > 0) {
      const std::int64_t step = std::min<std::int64_t>(silver, 500);
      server->GetStore().AddCurrency(playerId, "SV", step);
      silver -= step;
    }
  }

  std::unique_ptr<BackendTestServer> server;
};

}  // namespace services::backend::testing
