/*
 * Runs units of work as SQLite transactions on pooled connections. Transact takes a connection,
 * begins, hands it to the caller's function as an SqlSession and commits; on an exception it rolls
 * back, retrying if the database was merely busy. Writers in this process first queue on a mutex,
 * while readers go straight to the pool. Each connection caches its prepared statements by SQL
 * text and reports failures as exception types, which decide whether Transact tries again.
 */
#include "services/backend/SqliteDatabase.h"

#include <sqlite3.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "services/backend/ConnectionPool.h"
#include "services/backend/Schema.h"

namespace services::backend {
namespace {

constexpr int BUSY_TIMEOUT_MS = 5000;
constexpr int ATTEMPTS = 5;

[[noreturn]] void Throw(sqlite3* db, int code, const std::string& what) {
  const std::string message = what + ": " + (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code));
  // Extended codes carry the primary code in their low byte: SQLITE_BUSY_SNAPSHOT, 517, masks to
  // 5, SQLITE_BUSY. The uniqueness test below needs the full code, as other constraint failures
  // share the same primary one.
  const int primary = code & 0xFF;
  if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) throw UniqueViolation(message);
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) throw TransientDatabaseError(message);
  throw std::runtime_error(message);
}

class Connection final : public SqlSession {
 public:
  explicit Connection(const std::filesystem::path& file) {
    const int rc =
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      const std::string message = "cannot open " + file.string() + ": " + sqlite3_errstr(rc);
      // A failed open can still leave a handle that must be closed; closing null does nothing.
      sqlite3_close(db_);
      throw std::runtime_error(message);
    }
    // Without extended codes a duplicate key would arrive as plain SQLITE_CONSTRAINT, and Throw
    // could not raise UniqueViolation.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
    Run("PRAGMA journal_mode=WAL");
    Run("PRAGMA synchronous=NORMAL");
    // SQLite keeps this setting per connection, so each new one must turn it on for the schema's
    // REFERENCES clauses to be enforced.
    Run("PRAGMA foreign_keys=ON");
  }
  ~Connection() override {
    // Statements go first, because sqlite3_close refuses to close a connection that still has
    // unfinalised ones.
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Runs a statement without parameters (pragmas, BEGIN, COMMIT, DDL), discarding rows.
  void Run(const std::string& sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
      const std::string message = sql + ": " + (error != nullptr ? error : sqlite3_errstr(rc));
      sqlite3_free(error);
      const int primary = rc & 0xFF;
      if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) throw TransientDatabaseError(message);
      throw std::runtime_error(message);
    }
  }

  std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlValue>& params) override {
    sqlite3_stmt* statement = Prepare(sql, params);
    std::vector<SqlRow> rows;
    const int columns = sqlite3_column_count(statement);
    while (true) {
      const int rc = sqlite3_step(statement);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) {
        // The statement stays in the cache, so it is reset on failure as well as success; it could
        // not be bound again otherwise.
        sqlite3_reset(statement);
        Throw(db_, rc, sql);
      }
      std::vector<std::optional<std::string>> cells;
      cells.reserve(static_cast<std::size_t>(columns));
      for (int c = 0; c < columns; ++c) {
        if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
          cells.emplace_back();
        } else {
          // Fetching the text first converts numbers to text, so the byte count then describes
          // that text. Using the count keeps any embedded zero bytes.
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
          cells.emplace_back(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, c))));
        }
      }
      rows.emplace_back(std::move(cells));
    }
    sqlite3_reset(statement);
    return rows;
  }

  std::int64_t Exec(const std::string& sql, const std::vector<SqlValue>& params) override {
    Query(sql, params);
    // SQLite counts the rows of the latest INSERT, UPDATE or DELETE, so after other statements,
    // such as DDL, this number says nothing about them.
    return sqlite3_changes64(db_);
  }

 private:
  sqlite3_stmt* Prepare(const std::string& sql, const std::vector<SqlValue>& params) {
    // The cache has no eviction, so pass changing values as parameters; building them into the SQL
    // would add an entry per value.
    sqlite3_stmt*& statement = statements_[sql];
    if (statement == nullptr) {
      const int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
      if (rc != SQLITE_OK) {
        statements_.erase(sql);
        Throw(db_, rc, "prepare " + sql);
      }
    }
    // Bindings survive a reset, so a parameter not supplied this time would otherwise keep its
    // value from the previous call.
    sqlite3_clear_bindings(statement);
    for (std::size_t i = 0; i < params.size(); ++i) {
      // SQLite numbers parameters from 1, so params[0] binds to the first placeholder as 1.
      const int index = static_cast<int>(i + 1);
      int rc = SQLITE_OK;
      if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
        rc = sqlite3_bind_int64(statement, index, *number);
      } else if (const auto* text = std::get_if<std::string>(&params[i])) {
        rc = sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
      } else {
        rc = sqlite3_bind_null(statement, index);
      }
      if (rc != SQLITE_OK) Throw(db_, rc, "bind " + sql);
    }
    return statement;
  }

  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace

// `file` is declared before `pool` because the pool's factory reads it, through a captured `this`;
// an Impl must therefore stay at one address.
struct SqliteDatabase::Impl {
  std::filesystem::path file;
  ConnectionPool<Connection> pool;
  // Writers of this process take turns here instead of polling SQLite's lock with sleeps;
  // the busy timeout still covers writers of other processes (the admin commands).
  std::mutex writer;

  Impl(std::filesystem::path path, std::size_t limit)
      : file(std::move(path)), pool([this] { return std::make_unique<Connection>(file); }, limit) {}
};

SqliteDatabase::SqliteDatabase(std::filesystem::path file, std::size_t maxConnections) {
  // A bare file name has an empty parent path, and there is no folder to create.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  impl_ = std::make_unique<Impl>(std::move(file), maxConnections);
  auto probe = impl_->pool.Take();  // fails here, not at the first request, when the file is unusable
}

SqliteDatabase::~SqliteDatabase() = default;

std::string SqliteDatabase::Describe() const { return "SQLite " + impl_->file.string(); }

void SqliteDatabase::Migrate() {
  // One transaction covers all the steps, so a failure midway leaves neither half-made tables nor
  // a wrong version number.
  Transact(Mode::Write, [](SqlSession& session) { Schema::Apply(session, SqlDialect::Sqlite); });
}

// `work` can run up to ATTEMPTS times, so its effects outside the session must bear repeating. It
// must not start another write through Transact: the writer mutex is not recursive and the thread
// would block itself.
void SqliteDatabase::Transact(Mode mode, const std::function<void(SqlSession&)>& work) {
  std::unique_lock<std::mutex> writing(impl_->writer, std::defer_lock);
  if (mode == Mode::Write) writing.lock();
  for (int attempt = 1;; ++attempt) {
    auto connection = impl_->pool.Take();
    // Stays false if BEGIN itself fails, when there is no transaction to roll back.
    bool begun = false;
    try {
      connection->Run(mode == Mode::Write ? "BEGIN IMMEDIATE" : "BEGIN");
      begun = true;
      work(*connection);
      connection->Run("COMMIT");
      return;
    } catch (const TransientDatabaseError&) {
      if (begun) {
        try {
          connection->Run("ROLLBACK");
        } catch (...) {
          // If ROLLBACK fails the connection may still be inside a transaction, so it must not
          // serve another caller.
          connection.Discard();
        }
      }
      if (attempt >= ATTEMPTS) throw;
      // The pause grows by 5 ms each time: 5, 10, 15 and 20 ms, then the fifth failure is
      // rethrown. A writer keeps the mutex meanwhile.
      std::this_thread::sleep_for(std::chrono::milliseconds(5 * attempt));
    } catch (...) {
      if (begun) {
        try {
          connection->Run("ROLLBACK");
        } catch (...) {
          connection.Discard();
        }
      }
      // Other errors, including those thrown by `work` itself, reach the caller after one attempt.
      throw;
    }
  }
}

}  // namespace services::backend
