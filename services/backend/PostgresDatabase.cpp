/*
 * Runs the store's SQL on PostgreSQL through libpq, with pooled connections and retried
 * transactions. Transact takes a Connection from the pool, wraps the caller's work in BEGIN and
 * COMMIT, and repeats it when Check reports a transient failure. Within the work, Query and Exec
 * go through Execute, which prepares each distinct SQL text once per connection. Check turns
 * libpq's error states into the exception types that Transact and its callers tell apart.
 */
#include "services/backend/PostgresDatabase.h"

#include <libpq-fe.h>

#include <chrono>
#include <cstring>
#include <map>
#include <thread>

#include "services/backend/ConnectionPool.h"
#include "services/backend/Schema.h"

namespace services::backend {
namespace {

// Tries per transaction, counting the first.
constexpr int ATTEMPTS = 5;

// `?` placeholders become $1, $2, ... (our SQL has no `?` inside literals).
std::string Numbered(const std::string& sql) {
  std::string out;
  out.reserve(sql.size() + 16);
  int index = 0;
  for (char c : sql) {
    // Numbers follow the order of appearance, matching the order of the parameters: "a = ? AND b =
    // ?" becomes "a = $1 AND b = $2".
    if (c == '?') {
      out += '$';
      out += std::to_string(++index);
    } else {
      out += c;
    }
  }
  return out;
}

// Owns one libpq result, so it is freed even when Check throws. Copying is off because two owners
// would clear it twice; PQclear accepts null.
class Result {
 public:
  explicit Result(PGresult* result) : result_(result) {}
  ~Result() { PQclear(result_); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  PGresult* get() const { return result_; }

 private:
  PGresult* result_;
};

class Connection final : public SqlSession {
 public:
  explicit Connection(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str())) {
    if (conn_ == nullptr || PQstatus(conn_) != CONNECTION_OK) {
      const std::string message = conn_ != nullptr ? PQerrorMessage(conn_) : "out of memory";
      // The destructor does not run when a constructor throws, so the handle is closed here. The
      // message is copied first because its text belongs to the handle.
      PQfinish(conn_);
      throw std::runtime_error("cannot connect to PostgreSQL: " + message);
    }
    Run("SET client_min_messages TO warning");
  }
  ~Connection() override { PQfinish(conn_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Reports the state libpq last saw and does not ask the server, so a lost connection shows only
  // after a call on it has failed.
  bool Broken() const { return PQstatus(conn_) != CONNECTION_OK; }

  void Run(const std::string& sql) {
    Result result(PQexec(conn_, sql.c_str()));
    Check(result.get(), sql);
  }

  std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlValue>& params) override {
    Result result(Execute(sql, params));
    Check(result.get(), sql);
    std::vector<SqlRow> rows;
    const int count = PQntuples(result.get());
    const int columns = PQnfields(result.get());
    rows.reserve(static_cast<std::size_t>(count));
    for (int r = 0; r < count; ++r) {
      std::vector<std::optional<std::string>> cells;
      cells.reserve(static_cast<std::size_t>(columns));
      for (int c = 0; c < columns; ++c) {
        if (PQgetisnull(result.get(), r, c)) {
          cells.emplace_back();
        } else {
          // The length is passed explicitly, so the cell is copied whole; a NULL cell stays an
          // empty optional, distinct from empty text.
          cells.emplace_back(
              std::string(PQgetvalue(result.get(), r, c), static_cast<std::size_t>(PQgetlength(result.get(), r, c))));
        }
      }
      rows.emplace_back(std::move(cells));
    }
    return rows;
  }

  std::int64_t Exec(const std::string& sql, const std::vector<SqlValue>& params) override {
    Result result(Execute(sql, params));
    Check(result.get(), sql);
    const char* affected = PQcmdTuples(result.get());
    // PQcmdTuples gives the count as text, "3" for an update of three rows, and an empty string
    // for commands that have no count, which becomes 0.
    return affected != nullptr && *affected != '\0' ? std::stoll(affected) : 0;
  }

 private:
  PGresult* Execute(const std::string& sql, const std::vector<SqlValue>& params) {
    // Sized up front and never grown: `values` points into these strings, and a reallocation would
    // leave the pointers dangling. A parameter that is neither a number nor text keeps its null
    // pointer, which libpq sends as SQL NULL.
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    for (std::size_t i = 0; i < params.size(); ++i) {
      if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
        texts[i] = std::to_string(*number);
        values[i] = texts[i].c_str();
      } else if (const auto* text = std::get_if<std::string>(&params[i])) {
        values[i] = text->c_str();
      }
    }
    // Statements are keyed by their text with `?` and named s0, s1 and so on by map size, which
    // stays unique because entries are never removed. They belong to this connection and survive a
    // ROLLBACK, so the map holds across transactions. A failed prepare throws before it is
    // entered.
    auto it = prepared_.find(sql);
    if (it == prepared_.end()) {
      const std::string name = "s" + std::to_string(prepared_.size());
      Result prepared(PQprepare(conn_, name.c_str(), Numbered(sql).c_str(), 0, nullptr));
      Check(prepared.get(), "prepare " + sql);
      it = prepared_.emplace(sql, name).first;
    }
    return PQexecPrepared(conn_, it->second.c_str(), static_cast<int>(values.size()), values.data(), nullptr, nullptr,
                          0);
  }

  void Check(PGresult* result, const std::string& sql) {
    // libpq returns a null result when it could not send the command or ran out of memory; that
    // counts as a fatal error without a state code.
    const ExecStatusType status = result != nullptr ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
    const char* state = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const std::string message = sql + ": " + PQerrorMessage(conn_);
    // 23505 is unique_violation. It gets its own type so that callers can tell a taken key from a
    // real failure.
    if (state != nullptr && std::strcmp(state, "23505") == 0) throw UniqueViolation(message);
    // serialization failure, deadlock, lock timeout, or a connection that went away
    if (Broken() || (state != nullptr && (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0 ||
                                          std::strcmp(state, "55P03") == 0 || std::strncmp(state, "08", 2) == 0))) {
      throw TransientDatabaseError(message);
    }
    throw std::runtime_error(message);
  }

  PGconn* conn_;
  std::map<std::string, std::string> prepared_;
};

}  // namespace

// The pool's factory captures `this`, so an Impl must stay at one address; the unique_ptr sees to
// that. `conninfo` is declared before the pool, so it exists before the factory can use it and is
// destroyed after it.
struct PostgresDatabase::Impl {
  std::string conninfo;
  std::string description;
  ConnectionPool<Connection> pool;

  Impl(std::string info, std::size_t limit)
      : conninfo(std::move(info)), pool([this] { return std::make_unique<Connection>(conninfo); }, limit) {}
};

PostgresDatabase::PostgresDatabase(std::string connectionString, std::size_t maxConnections)
    : impl_(std::make_unique<Impl>(std::move(connectionString), maxConnections)) {
  // Connect once now so a wrong setting fails at start, and name the database for logs.
  PGconn* probe = PQconnectdb(impl_->conninfo.c_str());
  if (probe == nullptr || PQstatus(probe) != CONNECTION_OK) {
    const std::string message = probe != nullptr ? PQerrorMessage(probe) : "out of memory";
    PQfinish(probe);
    throw std::runtime_error("cannot connect to PostgreSQL: " + message);
  }
  // Built from database, host and port only, so the connection string and any password in it stay
  // out of the logs. The probe is then closed; the pool opens its own connections.
  impl_->description = std::string("PostgreSQL database ") + PQdb(probe) + " on " + PQhost(probe) + ":" + PQport(probe);
  PQfinish(probe);
}

// Defined here because Impl is incomplete in the header, where unique_ptr could not destroy it.
PostgresDatabase::~PostgresDatabase() = default;

std::string PostgresDatabase::Describe() const { return impl_->description; }

void PostgresDatabase::Migrate() {
  // The advisory lock lasts until this transaction ends, so it needs no unlock, and it works only
  // between servers that use the same number. A second server waits and then applies the schema to
  // what the first has committed.
  Transact(Mode::Write, [](SqlSession& session) {
    // Two servers starting on one empty database must not both create the tables.
    session.Query("SELECT pg_advisory_xact_lock(7140203)");
    Schema::Apply(session, SqlDialect::Postgres);
  });
}

// The work may run up to ATTEMPTS times, so it must reset any results it collects outside the
// session and have no other outside effects.
void PostgresDatabase::Transact(Mode mode, const std::function<void(SqlSession&)>& work) {
  for (int attempt = 1;; ++attempt) {
    // Taken outside the try, so a failure to connect goes straight to the caller without a retry.
    auto connection = impl_->pool.Take();
    bool begun = false;
    try {
      // Reads see one snapshot for all their statements (a leaderboard's position and rows agree).
      connection->Run(mode == Mode::Write ? "BEGIN" : "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
      begun = true;
      work(*connection);
      connection->Run("COMMIT");
      return;
    } catch (const TransientDatabaseError&) {
      // A broken connection is dropped, and one with an open transaction is rolled back, because
      // its next user would otherwise start inside the failed transaction. If the rollback fails
      // too, the connection is dropped as well.
      if (connection->Broken()) {
        connection.Discard();
      } else if (begun) {
        try {
          connection->Run("ROLLBACK");
        } catch (...) {
          connection.Discard();
        }
      }
      if (attempt >= ATTEMPTS) throw;
      // The pause grows by 5 ms each time: 5, 10, 15 and 20 ms before the second to fifth tries,
      // giving competing transactions time to finish.
      std::this_thread::sleep_for(std::chrono::milliseconds(5 * attempt));
    } catch (...) {
      if (connection->Broken()) {
        connection.Discard();
      } else if (begun) {
        try {
          connection->Run("ROLLBACK");
        } catch (...) {
          connection.Discard();
        }
      }
      throw;
    }
  }
}

}  // namespace services::backend
