// Store: player data, title data, statistics and leaderboards.
#include <algorithm>
#include <set>

#include "services/backend/ServiceError.h"
#include "services/backend/Store.h"

namespace services::backend {
namespace {

// Keeps key-value data and integer statistics per account, and finds leaderboard positions without
// counting every value above a player. Each value belongs to a bucket of fixed width, and
// statistic_buckets holds how many values each bucket has. WriteStatistic changes a value and its
// bucket counts together, and its callers lock the account first. PositionOf and ReadBoard sum
// whole buckets and then look at single rows inside one bucket. BucketOf, the SQL in
// RebuildBuckets and the bucket ends computed by the readers must agree, or positions would be
// wrong.
constexpr std::int64_t STAT_MAX = INT32_MAX;
constexpr std::int64_t STAT_MIN = INT32_MIN;

// Rounds towards minus infinity, where plain integer division would round towards zero and put -5
// and 5 in one bucket. With width 10, values 0 to 9 give 0, -1 and -10 give -1, and -11 gives -(20
// / 10) = -2. Bucket b thus covers b * width up to (b + 1) * width - 1, and the width must be
// positive.
std::int64_t BucketOf(const StatisticConfig& statistic, std::int64_t value) {
  const std::int64_t width = statistic.bucketWidth;
  return value >= 0 ? value / width : -((-value + width - 1) / width);
}

// An absent list selects every key, while a list that is present but empty selects none.
bool Wanted(const std::optional<std::vector<std::string>>& keys, const std::string& key) {
  return !keys || std::find(keys->begin(), keys->end(), key) != keys->end();
}

}  // namespace

std::map<std::string, std::string> Store::UserData(const std::string& accountId,
                                                   const std::optional<std::vector<std::string>>& keys) {
  std::map<std::string, std::string> data;
  db_.Transact(Database::Mode::Read, [&](SqlSession& session) {
    RequireAccount(session, accountId);
    data.clear();
    for (const SqlRow& row : session.Query("SELECT key, value FROM user_data WHERE account_id = ?", {accountId})) {
      if (Wanted(keys, row.Text(0))) data[row.Text(0)] = row.Text(1);
    }
  });
  return data;
}

// A key mapped to nullopt is deleted, one with a value is inserted or replaced. All keys are
// checked before the transaction opens, so a bad key late in the map stops the update before its
// first write. The read-only check covers deletions as well.
void Store::UpdateUserData(const std::string& accountId, const std::map<std::string, std::optional<std::string>>& data,
                           bool admin) {
  if (data.size() > config_.maxUserDataKeys)
    throw ServiceError(ErrorKind::LimitExceeded, "too many keys in one update");
  for (const auto& [key, value] : data) {
    if (key.empty() || key.size() > config_.maxUserDataKeyLength) {
      throw ServiceError(ErrorKind::InvalidRequest,
                         "a user data key has 1 to " + std::to_string(config_.maxUserDataKeyLength) + " bytes");
    }
    if (value && value->size() > config_.maxUserDataValueLength) {
      throw ServiceError(ErrorKind::LimitExceeded, "the value of " + key + " is too long");
    }
    if (!admin && config_.readOnlyUserDataKeys.count(key) != 0) {
      throw ServiceError(ErrorKind::NotAllowed, key + " is set by the administrator only");
    }
  }
  db_.Transact(Database::Mode::Write, [&](SqlSession& session) {
    RequireAccount(session, accountId);
    const std::int64_t now = Now();
    for (const auto& [key, value] : data) {
      if (value) {
        session.Exec(
            "INSERT INTO user_data (account_id, key, value, updated_at) VALUES (?, ?, ?, ?) "
            "ON CONFLICT (account_id, key) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at",
            {accountId, key, *value, now});
      } else {
        session.Exec("DELETE FROM user_data WHERE account_id = ? AND key = ?", {accountId, key});
      }
    }
    // Counted after the writes, so that deletions make room for additions in the same update: an
    // account at a limit of 10 may drop one key and add another. The size check at the top bounds
    // one update, this one bounds the account. The throw relies on Transact to discard the writes
    // already made.
    const auto count = session.Query("SELECT COUNT(*) FROM user_data WHERE account_id = ?", {accountId});
    if (count[0].Int(0) > static_cast<std::int64_t>(config_.maxUserDataKeys)) {
      throw ServiceError(ErrorKind::LimitExceeded,
                         "an account keeps at most " + std::to_string(config_.maxUserDataKeys) + " user data keys");
    }
  });
}

// Served from the configuration alone, without a database transaction.
std::map<std::string, std::string> Store::TitleData(const std::optional<std::vector<std::string>>& keys) const {
  std::map<std::string, std::string> data;
  for (const auto& [key, value] : config_.titleData) {
    if (Wanted(keys, key)) data[key] = value;
  }
  return data;
}

void Store::LockAccount(SqlSession& session, const std::string& accountId) {
  // On Postgres the row lock lasts until the transaction ends, so a second caller for the same
  // account waits here. For the other dialect the statement just tests that the account exists.
  const std::string sql = db_.Dialect() == SqlDialect::Postgres ? "SELECT id FROM accounts WHERE id = ? FOR UPDATE"
                                                                : "SELECT id FROM accounts WHERE id = ?";
  if (session.Query(sql, {accountId}).empty())
    throw ServiceError(ErrorKind::AccountNotFound, "no account " + accountId);
}

// Returns the value stored after aggregation, which for Max may be the old one, or nullopt when a
// Sum would leave the 32-bit range. The caller must hold the account lock: the old value is read
// before the upsert, and if it changed in between, the count would be taken from the wrong bucket.
std::optional<std::int64_t> Store::WriteStatistic(SqlSession& session, const std::string& accountId,
                                                  const StatisticConfig& statistic, std::int64_t value,
                                                  Aggregation aggregation) {
  const auto old =
      session.Query("SELECT value FROM statistics WHERE account_id = ? AND name = ?", {accountId, statistic.name});
  std::string sql =
      "INSERT INTO statistics (account_id, name, value, updated_at) VALUES (?, ?, ?, ?) "
      "ON CONFLICT (account_id, name) DO UPDATE SET ";
  // The order follows the placeholders: four for VALUES, then the two range limits that Sum
  // appends.
  std::vector<SqlValue> params;
  params.reserve(6);
  params.emplace_back(accountId);
  params.emplace_back(statistic.name);
  params.emplace_back(value);
  params.emplace_back(Now());
  switch (aggregation) {
    case Aggregation::Last:
      sql += "value = excluded.value, updated_at = excluded.updated_at";
      break;
    case Aggregation::Max:
      // With 50 stored, a new 30 keeps 50 but still refreshes updated_at.
      sql +=
          "value = CASE WHEN excluded.value > statistics.value THEN excluded.value ELSE statistics.value END, "
          "updated_at = excluded.updated_at";
      break;
    case Aggregation::Sum:
      // An increment: experience is added on the server, never overwritten by a client
      // that has not read it.
      sql +=
          "value = statistics.value + excluded.value, updated_at = excluded.updated_at "
          "WHERE statistics.value + excluded.value BETWEEN ? AND ?";
      params.emplace_back(STAT_MIN);
      params.emplace_back(STAT_MAX);
      break;
  }
  sql += " RETURNING value";
  const auto rows = session.Query(sql, params);
  // An empty result means the range condition failed. Returning here leaves the bucket counts
  // alone, matching the unchanged value.
  if (rows.empty()) return std::nullopt;
  const std::int64_t now = rows[0].Int(0);
  const std::int64_t newBucket = BucketOf(statistic, now);
  if (!old.empty()) {
    const std::int64_t oldBucket = BucketOf(statistic, old[0].Int(0));
    // Moves inside one bucket need no count change. With width 10, going from 18 to 19 ends here,
    // while 18 to 25 takes one from bucket 1 and adds one to bucket 2.
    if (oldBucket == newBucket) return now;
    session.Exec("UPDATE statistic_buckets SET count = count - 1 WHERE name = ? AND bucket = ?",
                 {statistic.name, oldBucket});
    // Removes a bucket that has become empty, so the table keeps rows for occupied buckets.
    session.Exec("DELETE FROM statistic_buckets WHERE name = ? AND bucket = ? AND count <= 0",
                 {statistic.name, oldBucket});
  }
  // Also reached for an account's first value, which has no old bucket to leave.
  session.Exec(
      "INSERT INTO statistic_buckets (name, bucket, count) VALUES (?, ?, 1) "
      "ON CONFLICT (name, bucket) DO UPDATE SET count = statistic_buckets.count + 1",
      {statistic.name, newBucket});
  return now;
}

// Recounts from the statistics table, which is needed whenever a bucketWidth changes, since stored
// bucket numbers depend on it. The CASE expression must give the same numbers as BucketOf.
void Store::RebuildBuckets(SqlSession& session) {
  // EXCLUSIVE mode holds off writers while plain reads go on. A value written between the DELETE
  // and the recount could otherwise be counted twice or left out.
  if (db_.Dialect() == SqlDialect::Postgres) session.Exec("LOCK TABLE statistics, statistic_buckets IN EXCLUSIVE MODE");
  session.Exec("DELETE FROM statistic_buckets");
  for (const StatisticConfig& statistic : config_.statistics) {
    // Floor division, also for negative values.
    session.Exec(
        "INSERT INTO statistic_buckets (name, bucket, count) SELECT name, b, COUNT(*) FROM (SELECT name, CASE WHEN "
        "value >= 0 THEN value / ? ELSE -((-value + ? - 1) / ?) END AS b FROM statistics WHERE name = ?) t "
        "GROUP BY name, b",
        {statistic.bucketWidth, statistic.bucketWidth, statistic.bucketWidth, statistic.name});
  }
}

std::vector<StatisticValue> Store::UpdateStatistics(const std::string& accountId,
                                                    const std::vector<StatisticValue>& updates) {
  if (updates.empty()) throw ServiceError(ErrorKind::InvalidRequest, "no statistics to update");
  if (updates.size() > config_.maxStatisticsPerUpdate) {
    throw ServiceError(ErrorKind::LimitExceeded,
                       "at most " + std::to_string(config_.maxStatisticsPerUpdate) + " statistics per update");
  }
  // Each name may occur once, so every result belongs to exactly one update. All names and values
  // are checked before the account is locked.
  std::set<std::string> seen;
  for (const StatisticValue& update : updates) {
    if (!seen.insert(update.name).second) throw ServiceError(ErrorKind::Duplicate, update.name + " is named twice");
    if (config_.FindStatistic(update.name) == nullptr) {
      throw ServiceError(ErrorKind::InvalidRequest, "no statistic " + update.name);
    }
    if (update.value < STAT_MIN || update.value > STAT_MAX) {
      throw ServiceError(ErrorKind::InvalidRequest, "statistic values are 32-bit integers");
    }
  }
  std::vector<StatisticValue> results;
  db_.Transact(Database::Mode::Write, [&](SqlSession& session) {
    LockAccount(session, accountId);
    results.clear();
    for (const StatisticValue& update : updates) {
      const StatisticConfig& statistic = *config_.FindStatistic(update.name);
      const auto value = WriteStatistic(session, accountId, statistic, update.value, statistic.aggregation);
      // The range check on the input cannot foresee a Sum, as the total depends on the stored
      // value. Throwing inside the body abandons the whole update, not just this statistic.
      if (!value) throw ServiceError(ErrorKind::LimitExceeded, update.name + " would leave the 32-bit range");
      results.push_back({update.name, *value});
    }
  });
  return results;
}

// Refuses the rating before handing over to UpdateStatistics, which has no such check itself. One
// rating entry refuses the complete list.
std::vector<StatisticValue> Store::UpdatePlayerStatistics(const std::string& accountId,
                                                          const std::vector<StatisticValue>& updates) {
  for (const StatisticValue& update : updates) {
    if (update.name == common::backend_api::RATING_STATISTIC) {
      throw ServiceError(ErrorKind::NotAllowed, update.name + " is set by the results of ranked matches only");
    }
  }
  return UpdateStatistics(accountId, updates);
}

std::vector<StatisticValue> Store::Statistics(const std::string& accountId,
                                              const std::optional<std::vector<std::string>>& names) {
  std::vector<StatisticValue> values;
  db_.Transact(Database::Mode::Read, [&](SqlSession& session) {
    RequireAccount(session, accountId);
    values.clear();
    for (const SqlRow& row :
         session.Query("SELECT name, value FROM statistics WHERE account_id = ? ORDER BY name", {accountId})) {
      if (Wanted(names, row.Text(0))) values.push_back({row.Text(0), row.Int(1)});
    }
  });
  return values;
}

// Gives the zero-based position as three counts: entries in higher buckets, larger values in the
// same bucket, and equal values with a smaller account id. With width 10 and value 25, these are
// buckets above 2, values 26 to 29, and ties at 25. The tie rule must match the ORDER BY in
// ReadBoard.
std::int64_t Store::PositionOf(SqlSession& session, const StatisticConfig& statistic, std::int64_t value,
                               const std::string& accountId) {
  const std::int64_t bucket = BucketOf(statistic, value);
  const std::int64_t bucketEnd = (bucket + 1) * statistic.bucketWidth;
  return session
             .Query("SELECT COALESCE(SUM(count), 0) FROM statistic_buckets WHERE name = ? AND bucket > ?",
                    {statistic.name, bucket})[0]
             .Int(0) +
         session
             .Query("SELECT COUNT(*) FROM statistics WHERE name = ? AND value > ? AND value < ?",
                    {statistic.name, value, bucketEnd})[0]
             .Int(0) +
         session
             .Query("SELECT COUNT(*) FROM statistics WHERE name = ? AND value = ? AND account_id < ?",
                    {statistic.name, value, accountId})[0]
             .Int(0);
}

std::vector<LeaderboardRow> Store::ReadBoard(SqlSession& session, const StatisticConfig& statistic, std::int64_t start,
                                             std::int64_t maxRows) {
  // The bucket holding position `start`, and how many entries the buckets above it hold.
  const auto bucket = session.Query(
      "SELECT bucket, count, cumulative FROM (SELECT bucket, count, SUM(count) OVER (ORDER BY bucket DESC ROWS "
      "UNBOUNDED PRECEDING) AS cumulative FROM statistic_buckets WHERE name = ?) t WHERE cumulative > ? "
      "ORDER BY bucket DESC LIMIT 1",
      {statistic.name, start});
  // No running total exceeds `start`, so the board ends before that position.
  if (bucket.empty()) return {};
  // The running total includes the bucket itself, so its own count is taken off. With 4 entries in
  // bucket 3 and 5 in bucket 2, start 6 finds bucket 2 at a total of 9; 4 entries lie above, and
  // the query skips 6 - 4 = 2 rows.
  const std::int64_t above = bucket[0].Int(2) - bucket[0].Int(1);
  const std::int64_t bucketEnd = (bucket[0].Int(0) + 1) * statistic.bucketWidth;
  // From the top of that bucket the index is walked for the rest; names are joined for
  // the window's rows only.
  const auto rows = session.Query(
      "SELECT w.account_id, a.display_name, w.value FROM (SELECT account_id, value FROM statistics WHERE name = ? "
      "AND value < ? ORDER BY value DESC, account_id LIMIT ? OFFSET ?) w JOIN accounts a ON a.id = w.account_id "
      "ORDER BY w.value DESC, w.account_id",
      {statistic.name, bucketEnd, maxRows, start - above});
  std::vector<LeaderboardRow> board;
  board.reserve(rows.size());
  std::int64_t position = start;
  for (const SqlRow& row : rows) {
    // Positions continue from `start`, one per row, so tied values still get different positions.
    // A null display name becomes an empty string.
    board.push_back({row.Text(0), row.IsNull(1) ? "" : row.Text(1), position++, row.Int(2)});
  }
  return board;
}

std::vector<LeaderboardRow> Store::Leaderboard(const std::string& name, std::int64_t start, std::int64_t maxRows) {
  const StatisticConfig* statistic = config_.FindStatistic(name);
  if (statistic == nullptr) throw ServiceError(ErrorKind::InvalidRequest, "no statistic " + name);
  // A negative start would turn into a negative OFFSET in ReadBoard, so it is refused here.
  if (start < 0 || maxRows < 1) throw ServiceError(ErrorKind::InvalidRequest, "start >= 0 and max >= 1");
  if (maxRows > MAX_LEADERBOARD_ROWS) {
    throw ServiceError(ErrorKind::LimitExceeded, "at most " + std::to_string(MAX_LEADERBOARD_ROWS) + " rows");
  }
  std::vector<LeaderboardRow> board;
  db_.Transact(Database::Mode::Read,
               [&](SqlSession& session) { board = ReadBoard(session, *statistic, start, maxRows); });
  return board;
}

std::vector<LeaderboardRow> Store::LeaderboardAround(const std::string& name, const std::string& playerId,
                                                     std::int64_t maxRows) {
  const StatisticConfig* statistic = config_.FindStatistic(name);
  if (statistic == nullptr) throw ServiceError(ErrorKind::InvalidRequest, "no statistic " + name);
  if (maxRows < 1) throw ServiceError(ErrorKind::InvalidRequest, "max >= 1");
  if (maxRows > MAX_LEADERBOARD_ROWS) {
    throw ServiceError(ErrorKind::LimitExceeded, "at most " + std::to_string(MAX_LEADERBOARD_ROWS) + " rows");
  }
  std::vector<LeaderboardRow> board;
  db_.Transact(Database::Mode::Read, [&](SqlSession& session) {
    board.clear();
    const auto own = session.Query("SELECT value FROM statistics WHERE name = ? AND account_id = ?", {name, playerId});
    if (own.empty()) {
      // Separates the two reasons for a missing value: RequireAccount deals with an unknown
      // player, and an existing one gets an empty board.
      RequireAccount(session, playerId);
      return;  // a player without a value has no place on the board
    }
    const std::int64_t above = PositionOf(session, *statistic, own[0].Int(0), playerId);
    // The player in the middle, or as near to it as the ends of the board allow.
    std::int64_t start = std::max<std::int64_t>(0, above - (maxRows - 1) / 2);
    board = ReadBoard(session, *statistic, start, maxRows);
    const auto got = static_cast<std::int64_t>(board.size());
    // Too few rows means the window ran past the end, so it moves up by the shortfall. On a board
    // of 10 with 5 rows wanted, the player at position 9 first gives start 7 and 3 rows; start
    // becomes 7 - 2 = 5 and the second read returns positions 5 to 9.
    if (got < maxRows && start > 0) {
      start = std::max<std::int64_t>(0, start - (maxRows - got));
      board = ReadBoard(session, *statistic, start, maxRows);
    }
  });
  return board;
}

}  // namespace services::backend
