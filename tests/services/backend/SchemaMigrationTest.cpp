#include <gtest/gtest.h>

#include "services/backend/Schema.h"
#include "services/backend/ServiceError.h"
#include "tests/services/backend/BackendApiTest.h"

namespace services::backend::testing {
namespace {

class SchemaMigrationTest : public ::testing::TestWithParam<Storage> {
 protected:
  void SetUp() override {
    if (GetParam() == Storage::Postgres && PostgresUnderTest().empty()) {
      GTEST_SKIP() << "NINJA_TEST_POSTGRES is not set: no PostgreSQL server for this run";
    }
    database = std::make_unique<TestDatabase>(GetParam());
  }

  std::optional<ErrorKind> Refusal(const std::function<void()>& call) {
    try {
      call();
    } catch (const ServiceError& error) {
      return error.Kind();
    }
    return std::nullopt;
  }

  std::unique_ptr<TestDatabase> database;
};

// A database as the first schema made it (the name tables as they were), holding a pair of
// look-alike names that schema's ASCII-only key let through, and a reservation.
void MakeVersionOneDatabase(Database& db) {
  db.Transact(Database::Mode::Write, [](SqlSession& s) {
    s.Exec("CREATE TABLE schema_version (version BIGINT NOT NULL)");
    s.Exec("INSERT INTO schema_version (version) VALUES (1)");
    s.Exec(
        "CREATE TABLE accounts (id TEXT PRIMARY KEY, display_name TEXT, name_key TEXT UNIQUE, created_at BIGINT NOT "
        "NULL)");
    s.Exec(
        "CREATE TABLE reserved_names (name_key TEXT NOT NULL, account_id TEXT NOT NULL, PRIMARY KEY (name_key, "
        "account_id))");
    s.Exec("INSERT INTO accounts VALUES ('AAAA000000000001', 'NinjaKing', 'ninjaking', 0)");
    s.Exec("INSERT INTO accounts VALUES ('AAAA000000000002', 'NinjaKıng', 'ninjakıng', 0)");
    s.Exec("INSERT INTO accounts VALUES ('AAAA000000000003', NULL, NULL, 0)");
    s.Exec("INSERT INTO reserved_names VALUES ('volunka', '')");
  });
}

TEST_P(SchemaMigrationTest, AnOlderDatabaseWithALookAlikePairMigratesAndKeepsItsNames) {
  MakeVersionOneDatabase(database->Get());
  const TitleConfig config = ShippedConfig();
  Store store(database->Get(), config);
  ASSERT_NO_THROW(store.Prepare());

  // Both stored names keep working, each found as its own.
  EXPECT_EQ(store.FindByDisplayName("NinjaKing").playerId, "AAAA000000000001");
  EXPECT_EQ(store.FindByDisplayName("NinjaKıng").playerId, "AAAA000000000002");
  EXPECT_EQ(store.Profile("AAAA000000000002").displayName, "NinjaKıng");
  // New names are compared with the stored ones by skeleton, reservations too.
  const std::string newcomer = "AAAA000000000003";
  EXPECT_EQ(store.FindByDisplayName("NіnjaKing").playerId, "AAAA000000000001");  // Cyrillic і
  EXPECT_EQ(Refusal([&] { store.SetDisplayName(newcomer, "NіnjaKing", std::nullopt); }), ErrorKind::NameConflict);
  EXPECT_EQ(Refusal([&] { store.SetDisplayName(newcomer, "vоlunka", std::nullopt); }), ErrorKind::NotAllowed);
  EXPECT_EQ(Refusal([&] { store.SetDisplayName(newcomer, "닌자왕", std::nullopt); }), std::nullopt);

  std::int64_t version = 0;
  database->Get().Transact(Database::Mode::Read,
                           [&](SqlSession& s) { version = s.Query("SELECT version FROM schema_version")[0].Int(0); });
  EXPECT_EQ(version, Schema::VERSION);
  // A second start finds nothing left to do.
  Store again(database->Get(), config);
  EXPECT_NO_THROW(again.Prepare());
  EXPECT_EQ(again.FindByDisplayName("닌자왕").playerId, newcomer);
}

INSTANTIATE_TEST_SUITE_P(Storage, SchemaMigrationTest, ::testing::Values(Storage::Sqlite, Storage::Postgres),
                         StorageName);

}  // namespace
}  // namespace services::backend::testing
