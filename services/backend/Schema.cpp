#include "services/backend/Schema.h"

namespace services::backend {

std::vector<std::string> Schema::Statements(SqlDialect dialect) {
  const std::string serial =
      dialect == SqlDialect::Sqlite ? "INTEGER PRIMARY KEY AUTOINCREMENT" : "BIGSERIAL PRIMARY KEY";
  return {
      "CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)",
      // name_key: the display name with ASCII case folded (DisplayName::Key); unique.
      // name_skeleton: its look-alike form (DisplayName::Skeleton), which new names must not
      // share; not unique, as older databases may hold look-alike pairs.
      "CREATE TABLE IF NOT EXISTS accounts (id TEXT PRIMARY KEY, display_name TEXT, name_key TEXT UNIQUE, "
      "created_at BIGINT NOT NULL, name_skeleton TEXT)",
      "CREATE INDEX IF NOT EXISTS accounts_by_skeleton ON accounts (name_skeleton)",
      // Sign-in keys of an account: kind 'custom' (custom id) or 'device' (device id), key hashed.
      "CREATE TABLE IF NOT EXISTS credentials (kind TEXT NOT NULL, key_hash TEXT NOT NULL, "
      "account_id TEXT NOT NULL REFERENCES accounts(id), PRIMARY KEY (kind, key_hash))",
      "CREATE TABLE IF NOT EXISTS devices (device_id TEXT PRIMARY KEY, secret_hash TEXT NOT NULL, "
      "created_at BIGINT NOT NULL)",
      "CREATE TABLE IF NOT EXISTS auth_codes (code_hash TEXT PRIMARY KEY, device_id TEXT NOT NULL, "
      "expires_at BIGINT NOT NULL)",
      "CREATE TABLE IF NOT EXISTS sessions (ticket_hash TEXT PRIMARY KEY, account_id TEXT NOT NULL REFERENCES "
      "accounts(id), expires_at BIGINT NOT NULL)",
      "CREATE INDEX IF NOT EXISTS sessions_by_expiry ON sessions (expires_at)",
      "CREATE TABLE IF NOT EXISTS user_data (account_id TEXT NOT NULL REFERENCES accounts(id), key TEXT NOT NULL, "
      "value TEXT NOT NULL, updated_at BIGINT NOT NULL, PRIMARY KEY (account_id, key))",
      "CREATE TABLE IF NOT EXISTS balances (account_id TEXT NOT NULL REFERENCES accounts(id), currency TEXT NOT "
      "NULL, amount BIGINT NOT NULL, PRIMARY KEY (account_id, currency))",
      // seq keeps the order in which items were acquired.
      "CREATE TABLE IF NOT EXISTS inventory (seq " + serial +
          ", account_id TEXT NOT NULL REFERENCES accounts(id), item_id TEXT NOT NULL, acquired_at BIGINT NOT NULL, "
          "UNIQUE (account_id, item_id))",
      "CREATE TABLE IF NOT EXISTS statistics (account_id TEXT NOT NULL REFERENCES accounts(id), name TEXT NOT NULL, "
      "value BIGINT NOT NULL, updated_at BIGINT NOT NULL, PRIMARY KEY (account_id, name))",
      // Leaderboards: highest value first, ties by account id.
      "CREATE INDEX IF NOT EXISTS statistics_board ON statistics (name, value DESC, account_id)",
      // How many entries of each statistic lie in each bucket of values (see
      // StatisticConfig::bucketWidth); kept in step with `statistics` by every write.
      "CREATE TABLE IF NOT EXISTS statistic_buckets (name TEXT NOT NULL, bucket BIGINT NOT NULL, count BIGINT NOT "
      "NULL, PRIMARY KEY (name, bucket))",
      // Every change of money or goods: operation, currency change and the balance after it,
      // or the item granted.
      "CREATE TABLE IF NOT EXISTS ledger (id " + serial +
          ", account_id TEXT NOT NULL, operation TEXT NOT NULL, currency TEXT, amount BIGINT, balance_after "
          "BIGINT, item_id TEXT, at BIGINT NOT NULL)",
      "CREATE INDEX IF NOT EXISTS ledger_by_account ON ledger (account_id, id)",
      // A name listed here may be taken only by the accounts listed with it ('' = nobody).
      "CREATE TABLE IF NOT EXISTS reserved_names (name_key TEXT NOT NULL, account_id TEXT NOT NULL, "
      "name_skeleton TEXT, PRIMARY KEY (name_key, account_id))",
      "CREATE INDEX IF NOT EXISTS reserved_names_by_skeleton ON reserved_names (name_skeleton)",
      // Matches the room server settled or recorded: kind 'racing', 'ranked' or 'survival', the number of
      // players at the start (it sets the rewards), and the whole record (JSON) once it arrives.
      // seq keeps the order they began in.
      "CREATE TABLE IF NOT EXISTS matches (seq " + serial +
          ", id TEXT NOT NULL UNIQUE, kind TEXT NOT NULL, players BIGINT NOT NULL, record TEXT, created_at BIGINT NOT "
          "NULL, recorded_at BIGINT)",
      // What each match paid each player, once: the room server's decision (JSON), the silver
      // paid and, in ranked matches, the rating before and after.
      "CREATE TABLE IF NOT EXISTS match_settlements (seq " + serial +
          ", match_id TEXT NOT NULL REFERENCES matches(id), account_id TEXT NOT NULL REFERENCES accounts(id), "
          "outcome TEXT NOT NULL, terms TEXT NOT NULL, silver BIGINT NOT NULL, rating_before BIGINT, rating_after "
          "BIGINT, settled_at BIGINT NOT NULL, UNIQUE (match_id, account_id))",
  };
}

void Schema::Apply(SqlSession& session, SqlDialect dialect) {
  session.Exec("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)");
  const auto rows = session.Query("SELECT version FROM schema_version");
  const std::int64_t version = rows.empty() ? 0 : rows[0].Int(0);
  // Columns added since version 1; the tables' own statements below are no-ops on such a
  // database and would not add them.
  if (version == 1) {
    session.Exec("ALTER TABLE accounts ADD COLUMN name_skeleton TEXT");
    session.Exec("ALTER TABLE reserved_names ADD COLUMN name_skeleton TEXT");
  }
  for (const std::string& statement : Statements(dialect)) session.Exec(statement);
  if (rows.empty()) {
    session.Exec("INSERT INTO schema_version (version) VALUES (?)", {std::int64_t{VERSION}});
  } else if (version < VERSION) {
    session.Exec("UPDATE schema_version SET version = ?", {std::int64_t{VERSION}});
  }
}

}  // namespace services::backend
