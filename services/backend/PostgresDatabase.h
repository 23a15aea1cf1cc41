#pragma once

#include <memory>
#include <string>

#include "services/backend/Database.h"

namespace services::backend {

// PostgreSQL through libpq, at READ COMMITTED. Money and goods stay consistent because every
// change is a single conditional statement (a debit only where the balance covers it, an
// item only where the unique key is free), which PostgreSQL re-checks after a row lock.
// Connection strings are libpq's ("host=127.0.0.1 port=5432 dbname=ninja"); a password is
// best left to PGPASSWORD or ~/.pgpass, and is never logged.
class PostgresDatabase final : public Database {
 public:
  // Connects once to check the settings. Throws std::runtime_error when it cannot.
  explicit PostgresDatabase(std::string connectionString, std::size_t maxConnections = 16);
  ~PostgresDatabase() override;

  SqlDialect Dialect() const override { return SqlDialect::Postgres; }
  void Migrate() override;
  void Transact(Mode mode, const std::function<void(SqlSession&)>& work) override;
  std::string Describe() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace services::backend
