#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "services/backend/BackendServer.h"
#include "services/backend/Database.h"
#include "services/backend/PostgresDatabase.h"
#include "services/backend/Store.h"
#include "services/backend/TitleConfig.h"
#include "tests/support/ScratchFolder.h"

namespace test_support {

enum class Storage { Sqlite, Postgres };

// The PostgreSQL server of the test run (scripts/test.sh starts one); empty when none.
std::string PostgresUnderTest();

// A database of its own for one test: a SQLite file in a scratch folder, or a fresh schema on
// the test PostgreSQL server (dropped afterwards), so tests may run in parallel.
class TestDatabase {
 public:
  explicit TestDatabase(Storage storage);
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  services::backend::Database& Get() { return *database_; }
  const std::filesystem::path& Dir() const { return folder_.Path(); }

 private:
  services::backend::PostgresDatabase& Admin();

  ScratchFolder folder_{"backend-test"};
  std::string schema_;
  std::unique_ptr<services::backend::PostgresDatabase> admin_;
  std::unique_ptr<services::backend::Database> database_;
};

// The title configuration the game ships.
services::backend::TitleConfig ShippedConfig();

struct Answer {
  int status = 0;  // 0: no answer
  nlohmann::json body;

  std::string Kind() const { return body.contains("error") ? body["error"].value("kind", "") : std::string(); }
};

// A real backend server on a free loopback port over a test database, and a plain HTTP
// client to talk to it.
class BackendTestServer {
 public:
  explicit BackendTestServer(Storage storage, services::backend::TitleConfig config = ShippedConfig(),
                             services::backend::ConnectionLimits limits = {});

  Answer Post(const std::string& path, const nlohmann::json& body, const std::string& ticket = "") const {
    return PostRaw(path, body.dump(), ticket);
  }
  Answer PostRaw(const std::string& path, const std::string& body, const std::string& ticket = "") const;
  // A room server's call, signed with the configuration's service key as made at `signedAt`
  // (unix seconds; default: the store's clock).
  Answer PostService(const std::string& path, const nlohmann::json& body,
                     std::optional<std::int64_t> signedAt = std::nullopt) const;
  Answer PostWithHeaders(const std::string& path, const std::string& body,
                         const std::map<std::string, std::string>& headers) const;

  // Signs in with a custom id (creating the account); returns {playerId, ticket}.
  std::pair<std::string, std::string> NewPlayer(const std::string& customId) const;

  int Port() const { return server_->Port(); }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(Port()); }
  services::backend::Store& GetStore() { return store_; }
  const services::backend::TitleConfig& Config() const { return config_; }

  std::int64_t now = 1'800'000'000;  // the store's clock, seconds; tests move it

 private:
  TestDatabase database_;
  services::backend::TitleConfig config_;
  services::backend::Store store_;
  std::unique_ptr<services::backend::BackendServer> server_;
};

}  // namespace test_support

// The names the backend's and the game's tests have long used for these.
namespace services::backend::testing {
using test_support::Answer;
using test_support::BackendTestServer;
using test_support::PostgresUnderTest;
using test_support::ShippedConfig;
using test_support::Storage;
using test_support::TestDatabase;
}  // namespace services::backend::testing
