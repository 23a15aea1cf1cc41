#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace services::backend {

// A statement parameter: NULL, a 64-bit integer or text.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, std::string>;

// One result row; each cell is its text form (integers in decimal), or nullopt for NULL.
class SqlRow {
 public:
  explicit SqlRow(std::vector<std::optional<std::string>> cells) : cells_(std::move(cells)) {}
  bool IsNull(std::size_t column) const { return !cells_.at(column).has_value(); }
  const std::string& Text(std::size_t column) const;
  std::int64_t Int(std::size_t column) const;

 private:
  std::vector<std::optional<std::string>> cells_;
};

// A UNIQUE constraint refused a write.
class UniqueViolation : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The database could not finish the transaction for a reason that may pass (lock timeout,
// serialization failure, lost connection); Transact retries it.
class TransientDatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Statements inside one transaction. SQL is written once for both databases: `?`
// placeholders, ON CONFLICT upserts, RETURNING.
class SqlSession {
 public:
  virtual ~SqlSession() = default;
  virtual std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlValue>& params = {}) = 0;
  // Returns the number of rows changed.
  virtual std::int64_t Exec(const std::string& sql, const std::vector<SqlValue>& params = {}) = 0;
};

enum class SqlDialect { Sqlite, Postgres };

// The storage the backend keeps everything in. Each Transact runs `work` in one transaction
// on a connection of its own (several threads may transact at once): committed when `work`
// returns, rolled back when it throws (the exception goes on to the caller). Transient
// failures are retried a few times with the whole of `work`, so `work` must not have effects
// outside the session.
class Database {
 public:
  enum class Mode { Read, Write };

  virtual ~Database() = default;
  virtual SqlDialect Dialect() const = 0;
  // Creates the tables when missing (schema version table included).
  virtual void Migrate() = 0;
  virtual void Transact(Mode mode, const std::function<void(SqlSession&)>& work) = 0;
  // A description for logs, without secrets.
  virtual std::string Describe() const = 0;
};

}  // namespace services::backend
