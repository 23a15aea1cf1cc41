#pragma once

#include <filesystem>
#include <memory>

#include "services/backend/Database.h"

namespace services::backend {

// SQLite in a file, in WAL mode: readers run beside the one writer; write transactions take
// the write lock at BEGIN (IMMEDIATE), so two writers never deadlock on an upgrade. Commits
// are durable against a crash of the process (synchronous=NORMAL), not of the machine.
class SqliteDatabase final : public Database {
 public:
  // Opens (creating) the file and its folder. Throws std::runtime_error when it cannot.
  explicit SqliteDatabase(std::filesystem::path file, std::size_t maxConnections = 16);
  ~SqliteDatabase() override;

  SqlDialect Dialect() const override { return SqlDialect::Sqlite; }
  void Migrate() override;
  void Transact(Mode mode, const std::function<void(SqlSession&)>& work) override;
  std::string Describe() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace services::backend
