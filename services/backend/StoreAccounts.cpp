// Store: accounts, sign-in, sessions, names and the administration operations.
#include <sodium.h>

#include <algorithm>
#include <chrono>

#include "services/backend/DisplayName.h"
#include "services/backend/Secrets.h"
#include "services/backend/ServiceError.h"
#include "services/backend/Store.h"

namespace services::backend {
namespace {

// Turns device secrets, one-time codes and custom ids into accounts and sessions, and decides
// which account may carry which display name. A device gets a code from IssueDeviceCode, trades it
// in SignInWithCode for a session ticket, and SessionAccount later maps that ticket back to the
// account. Public operations open a transaction and hand its session to the private helpers, so a
// helper's writes commit or roll back with its caller's. Codes, tickets, device secrets and
// credential keys are stored as hashes and found by hashing the given text again. Name writers
// take LockName before they look for a holder.
constexpr const char* DEVICE = "device";
// The two values of credentials.kind. Lookups match the kind together with the hash, so a custom
// id with the same text as a device id does not open the device's account.
constexpr const char* CUSTOM = "custom";

// Both bounds are inclusive and count bytes. The ranges are spelled out instead of using isalnum,
// so the locale has no say and bytes outside ASCII are refused.
bool IsIdText(const std::string& text, std::size_t min, std::size_t max) {
  if (text.size() < min || text.size() > max) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
  });
}

// sodium_memcmp takes the same time wherever the first difference lies, so the timing does not
// tell how much of a hash matched. It reads a.size() bytes of both strings, which is why the
// lengths are compared first.
bool SameHash(const std::string& a, const std::string& b) {
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

// The database and the configuration are held by reference, so both must outlive the store.
Store::Store(Database& database, const TitleConfig& config, Clock clock)
    : db_(database), config_(config), clock_(std::move(clock)) {}

// Without a clock given to the constructor this is the system's time, cut to whole seconds. Expiry
// checks in this class go through here, so a test can move time by passing its own clock.
std::int64_t Store::Now() const {
  if (clock_) return clock_();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The order matters: the tables must exist before anything reads them, and the buckets must be
// right before EnsureSentinel writes statistics, because WriteStatistic only keeps them in step
// with its own change.
void Store::Prepare() {
  db_.Migrate();
  db_.Transact(Database::Mode::Write, [&](SqlSession& session) {
    // The bucket counts are derived data: made again from the statistics at every start,
    // so a database written without them (or by an older server) is read correctly.
    RebuildBuckets(session);
    // Has to run here as well as on insert: ReserveNameIn leaves a reservation that already exists
    // as it is, so an old row without a skeleton would not get one from the next line.
    FillSkeletons(session);
    // Calls the inner helper and not ReserveName, so a configured reservation may name an account
    // that does not exist yet. Rows are only added: taking a name out of the configuration does
    // not lift its reservation here.
    for (const ReservedName& reserved : config_.reservedNames) ReserveNameIn(session, reserved.name, reserved.accounts);
  });
  EnsureSentinel();
}

// Makes a nameless account with its starting money and goods. It writes no credentials row; the
// caller must add one in the same transaction, or nobody could sign in to the account.
std::string Store::CreateAccount(SqlSession& session) {
  const std::string id = Secrets::NewPlayerId();
  const std::int64_t now = Now();
  session.Exec("INSERT INTO accounts (id, display_name, name_key, created_at) VALUES (?, NULL, NULL, ?)", {id, now});
  for (const CurrencyConfig& currency : config_.currencies) {
    session.Exec("INSERT INTO balances (account_id, currency, amount) VALUES (?, ?, ?)",
                 {id, currency.code, currency.initial});
    // A starting balance of 500 gives a ledger row with amount 500 and balance after 500; a
    // starting balance of 0 moves no money and gets no row.
    if (currency.initial != 0)
      Ledger(session, id, "create", currency.code, currency.initial, currency.initial, std::nullopt);
  }
  for (const std::string& item : config_.initialItems) {
    session.Exec("INSERT INTO inventory (account_id, item_id, acquired_at) VALUES (?, ?, ?)", {id, item, now});
    Ledger(session, id, "create", std::nullopt, std::nullopt, std::nullopt, item);
  }
  return id;
}

// Also clears out expired sessions of all accounts, so the table is tidied by sign-ins and needs
// no separate job. Older live sessions of the same account stay valid.
SignInResult Store::OpenSession(SqlSession& session, const std::string& accountId, bool created) {
  const std::int64_t now = Now();
  session.Exec("DELETE FROM sessions WHERE expires_at <= ?", {now});
  SignInResult result;
  result.playerId = accountId;
  result.sessionTicket = Secrets::RandomHex(32);
  result.newlyCreated = created;
  // The first second at which the ticket no longer counts: opened at 1000 with a lifetime of 3600,
  // it works up to 4599 and is refused by SessionAccount at 4600, when the deletion above would
  // also take it.
  result.expiresAt = now + config_.ticketLifetimeSeconds;
  session.Exec("INSERT INTO sessions (ticket_hash, account_id, expires_at) VALUES (?, ?, ?)",
               {Secrets::Hash(result.sessionTicket), accountId, result.expiresAt});
  return result;
}

void Store::RequireAccount(SqlSession& session, const std::string& accountId) {
  if (session.Query("SELECT 1 FROM accounts WHERE id = ?", {accountId}).empty()) {
    throw ServiceError(ErrorKind::AccountNotFound, "no account " + accountId);
  }
}

// The first call for a device id stores the hash of its secret; later calls must bring the same
// secret. Earlier codes of the device that have not expired stay usable beside the new one.
std::string Store::IssueDeviceCode(const std::string& deviceId, const std::string& deviceSecret) {
  if (!IsIdText(deviceId, 16, 128)) throw ServiceError(ErrorKind::InvalidRequest, "the device id is malformed");
  if (!IsIdText(deviceSecret, 32, 256)) throw ServiceError(ErrorKind::InvalidRequest, "the device secret is malformed");
  const std::string secretHash = Secrets::Hash(deviceSecret);
  std::string code;
  bool refused = false;
  db_.Transact(Database::Mode::Write, [&](SqlSession& session) {
    const std::int64_t now = Now();
    // Inserting first and reading afterwards needs no separate case for a new device. When the id
    // exists, the insert does nothing and the query returns the hash stored first, so a different
    // secret cannot replace it.
    session.Exec("INSERT INTO devices (device_id, secret_hash, created_at) VALUES (?, ?, ?) ON CONFLICT DO NOTHING",
                 {deviceId, secretHash, now});
    const auto rows = session.Query("SELECT secret_hash FROM devices WHERE device_id = ?", {deviceId});
    // Assigned on every run of the body, so if Transact runs it again an earlier outcome does not
    // linger.
    refused = rows.empty() || !SameHash(rows[0].Text(0), secretHash);
    if (refused) return;
    session.Exec("DELETE FROM auth_codes WHERE expires_at <= ?", {now});
    // The plain code exists only in the return value; the table gets its hash, from which the code
    // cannot be read back.
    code = Secrets::RandomHex(32);
    session.Exec("INSERT INTO auth_codes (code_hash, device_id, expires_at) VALUES (?, ?, ?)",
                 {Secrets::Hash(code), deviceId, now + config_.authorizationCodeLifetimeSeconds});
  });
  if (refused) throw ServiceError(ErrorKind::NotAllowed, "this device id is registered with another secret");
  return code;
}

// Refusals are carried out of the transaction in `refusal` and thrown after it. Throwing inside
// would roll back the deletion of the code and leave it good for another try.
SignInResult Store::SignInWithCode(const std::string& code, bool createAccount) {
  if (!IsIdText(code, 1, 256)) throw ServiceError(ErrorKind::InvalidRequest, "the authorization code is malformed");
  SignInResult result;
  std::optional<ServiceError> refusal;
  db_.Transact(Database::Mode::Write, [&](SqlSession& session) {
    // A refusal left from an earlier run of the body would otherwise be thrown even though the
    // later run succeeded.
    refusal.reset();
    const std::string codeHash = Secrets::Hash(code);
    const auto rows = session.Query("SELECT device_id, expires_at FROM auth_codes WHERE code_hash = ?", {codeHash});
    if (rows.empty()) {
      refusal.emplace(ErrorKind::NotAllowed, "the authorization code is unknown or already used");
      return;
    }
    // One use only, even when the sign-in is refused below: the deletion is committed.
    session.Exec("DELETE FROM auth_codes WHERE code_hash = ?", {codeHash});
    // Checked although IssueDeviceCode deletes expired codes, because that happens only when some
    // device asks for a new one. A code issued at 1000 with a lifetime of 60 works up to 1059.
    if (rows[0].Int(1) <= Now()) {
      refusal.emplace(ErrorKind::NotAllowed, "the authorization code has expired");
      return;
    }
    const std::string deviceHash = Secrets::Hash(rows[0].Text(0));
    const auto linked = session.Query("SELECT account_id FROM credentials WHERE kind = ? AND key_hash = ?",
                                      {std::string(DEVICE), deviceHash});
    if (!linked.empty()) {
      result = OpenSession(session, linked[0].Text(0), false);
      return;
    }
    // The code is spent by now. A client that first asks without createAccount and then wants to
    // register must fetch a new code for the second call.
    if (!createAccount) {
      refusal.emplace(ErrorKind::AccountNotFound, "no account is linked to this device");
      return;
    }
    // Account, credential and session are written in one transaction, so a failure part way leaves
    // no account without a way to sign in.
    const std::string accountId = CreateAccount(session);
    session.Exec("INSERT INTO credentials (kind, key_hash, account_id) VALUES (?, ?, ?)",
                 {std::string(DEVICE), deviceHash, accountId});
    result = OpenSession(session, accountId, true);
  });
  if (refusal) throw *refusal;
  return result;
}

// Whoever knows the custom id gets the account, as there is no secret beside it; the configuration
// switch therefore comes before everything else.
SignInResult Store::SignInWithCustomId(const std::string& customId, bool createAccount) {
  if (!config_.customIdSignIn) throw ServiceError(ErrorKind::NotAllowed, "custom-id sign-in is switched off");
  if (customId.empty() || customId.size() > 100)
    throw ServiceError(ErrorKind::InvalidRequest, "the custom id is malformed");
  SignInResult result;
  db_.Transact(Database::Mode::Write, [&](SqlSession& session) {
    const std::string keyHash = Secrets::Hash(customId);
    const auto linked = session.Query("SELECT account_id FROM credentials WHERE kind = ? AND key_hash = ?",
                                      {std::string(CUSTOM), keyHash});
    if (!linked.empty()) {
      result = OpenSession(session, linked[0].Text(0), false);
      return;
    }
    // Can be thrown inside the transaction, unlike the refusals in SignInWithCode: nothing has
    // been written yet that would have to be kept.
    if (!createAccount) throw ServiceError(ErrorKind::AccountNotFound, "no account has this custom id");
    const std::string accountId = CreateAccount(session);
    session.Exec("INSERT INTO credentials (kind, key_hash, account_id) VALUES (?, ?, ?)",
                 {std::string(CUSTOM), keyHash, accountId});
    result = OpenSession(session, accountId, true);
  });
  return result;
}

// Only reads: a lookup does not extend the ticket's life, and an expired row is ignored here and
// left for OpenSession to delete. An empty or overlong ticket is answered without touching the
// database.
std::optional<std::string> Store::SessionAccount(const std::string& ticket) {
  if (ticket.empty() || ticket.size() > 256) return std::nullopt;
  std::optional<std::string> account;
  db_.Transact(Database::Mode::Read, [&](SqlSession& session) {
    account.reset();
    const auto rows =
        session.Query("SELECT account_id, expires_at FROM sessions WHERE ticket_hash = ?", {Secrets::Hash(ticket)});
    if (!rows.empty() && rows[0].Int(1) > Now()) account = rows[0].Text(0);
  });
  return account;
}

// A ticket that is unknown or already ended deletes no row and is not an error, so the call can be
// repeated.
void Store::EndSession(const std::string& ticket) {
  db_.Transact(Database::Mode::Write, [&](SqlSession& session) {
    session.Exec("DELETE FROM sessions WHERE ticket_hash = ?", {Secrets::Hash(ticket)});
  });
}

AccountInfo Store::Profile(const std::string& accountId) {
  AccountInfo info;
  db_.Transact(Database::Mode::Read, [&](SqlSession& session) {
    const auto rows = session.Query("SELECT id, display_name FROM accounts WHERE id = ?", {accountId});
    if (rows.empty()) throw ServiceError(ErrorKind::AccountNotFound, "no account " + accountId);
    info.playerId = rows[0].Text(0);
    // An account that has not chosen a name has NULL here, which callers see as an empty string.
    info.displayName = rows[0].IsNull(1) ? "" : rows[0].Text(1);
  });
  return info;
}

// Selects only rows that lack a skeleton, so after the first start it normally finds nothing to
// do. The name lookups compare skeletons, and a row with NULL there would match no query and leave
// its name looking free.
void Store::FillSkeletons(SqlSession& session) {
  // Names stored before skeletons existed (or written without one) get theirs here. A
  // reservation keeps only its key, whose skeleton is the name's: the key folds ASCII case only.
  for (const SqlRow& row : session.Query("SELECT id, display_name FROM accounts WHERE name_skeleton IS NULL AND "
                                         "name_key IS NOT NULL")) {
    session.Exec("UPDATE accounts SET name_skeleton = ? WHERE id = ?",
                 {DisplayName::Skeleton(row.Text(1)), row.Text(0)});
  }
  for (const SqlRow& row : session.Query("SELECT DISTINCT name_key FROM reserved_names WHERE name_skeleton IS NULL")) {
    session.Exec("UPDATE reserved_names SET name_skeleton = ? WHERE name_key = ?",
                 {DisplayName::Skeleton(row.Text(0)), row.Text(0)});
  }
}

// Must be called before NameHolder in a transaction that goes on to write the name. The lock is
// released when the transaction ends. Two skeletons with the same hashtext value merely wait for
// each other.
void Store::LockName(SqlSession& session, const std::string& skeleton) {
  // Look-alike names have different unique keys, so two transactions could both find no
  // holder and both write; on PostgreSQL they take turns per skeleton (SQLite writers
  // already take turns).
  if (db_.Dialect() == SqlDialect::Postgres)
    session.Query("SELECT pg_advisory_xact_lock(7140204, hashtext(?))", {skeleton});
}

// Leaving out `accountId` lets an account move to another spelling of its own name without being
// in conflict with itself.
std::optional<AccountInfo> Store::NameHolder(SqlSession& session, const std::string& displayName,
                                             const std::string& accountId) {
  // The account with the same key comes first, so a name stored before skeletons keeps
  // finding its own account when a look-alike of it was stored too.
  const auto rows = session.Query(
      "SELECT id, display_name FROM accounts WHERE name_skeleton = ? AND id <> ? "
      "ORDER BY CASE WHEN name_key = ? THEN 0 ELSE 1 END, id LIMIT 1",
      {DisplayName::Skeleton(displayName), accountId, DisplayName::Key(displayName)});
  if (rows.empty()) return std::nullopt;
  // The name returned is the stored one, which may differ from the one asked for when only the
  // skeletons agree.
  return AccountInfo{rows[0].Text(0), rows[0].Text(1)};
}

AccountInfo Store::FindByDisplayName(const std::string& displayName) {
  AccountInfo info;
  db_.Transact(Database::Mode::Read, [&](SqlSession& session) {
    const auto holder = NameHolder(session, displayName, "");
    if (!holder) throw ServiceError(ErrorKind::AccountNotFound, "no account has this display name");
    info = *holder;
  });
  return info;
}

// Gives a first name, or changes one against payment. Checks that need only the configuration come
// before the transaction; the account, the reservation and the current holder are checked inside
// it, and the money is taken last. An exception from any of these steps undoes the whole change.
std::map<std::string, std::int64_t> Store::SetDisplayName(const std::string& accountId, const std::string& displayName,
                                                          const std::optional<PurchaseRequest>& payment) {
  if (!DisplayName::IsValid(displayName)) {
    throw ServiceError(ErrorKind::InvalidRequest, "a display name has 3 to 15 letters or digits");
  }
  const ItemConfig* item = nullptr;
  if (payment) {
    // Points into the title's configuration, not into `payment`, so it stays valid throughout the
    // transaction.
    item = &CheckPurchase(*payment);
    if (!item->rename) throw ServiceError(ErrorKind::NotAllowed, payment->itemId + " does not pay for a name change");
  }
  const std::string key = DisplayName::Key(displayName);
  const std::string skeleton = DisplayName::Skeleton(displayName);
  std::map<std::string, std::int64_t> balances;
  try {
    db_.Transact(Database::Mode::Write, [&](SqlSession& session) {
      const auto current = session.Query("SELECT display_name FROM accounts WHERE id = ?", {accountId});
      if (current.empty()) throw ServiceError(ErrorKind::AccountNotFound, "no account " + accountId);
      const bool hasName = !current[0].IsNull(0) && !current[0].Text(0).empty();
      if (hasName && item == nullptr) throw ServiceError(ErrorKind::NotAllowed, "a name change must be paid for");
      // A reservation covers every look-alike of the reserved name.
      const auto reserved = session.Query("SELECT account_id FROM reserved_names WHERE name_skeleton = ?", {skeleton});
      // A name may be reserved for several accounts, one row for each, so one matching row is
      // enough. A name with no rows is open to everybody.
      const bool mayTake = reserved.empty() || std::any_of(reserved.begin(), reserved.end(),
                                                           [&](const SqlRow& row) { return row.Text(0) == accountId; });
      if (!mayTake) throw ServiceError(ErrorKind::NotAllowed, "this name is reserved");
      LockName(session, skeleton);
      if (NameHolder(session, displayName, accountId)) {
        throw ServiceError(ErrorKind::NameConflict, "another account has this name or one that looks like it");
      }
      // Comes after the name checks, so a refused name is reported as such even when the balance
      // is also too low. InsufficientFunds from here leaves the old name in place.
      if (item != nullptr) Charge(session, accountId, *item, *payment);
      session.Exec("UPDATE accounts SET display_name = ?, name_key = ?, name_skeleton = ? WHERE id = ?",
                   {displayName, key, skeleton, accountId});
      balances = Balances(session, accountId);
    });
  } catch (const UniqueViolation&) {
    // Another account took the name between our check and our write.
    throw ServiceError(ErrorKind::NameConflict, "another account has this name");
  }
  return balances;
}

// Adds to the reservations that exist and replaces none: reserving a name first for P and later
// for Q lets both take it. Repeating a call changes nothing.
void Store::ReserveNameIn(SqlSession& session, const std::string& displayName,
                          const std::vector<std::string>& accountIds) {
  const std::string key = DisplayName::Key(displayName);
  const std::string skeleton = DisplayName::Skeleton(displayName);
  const std::string insert =
      "INSERT INTO reserved_names (name_key, account_id, name_skeleton) VALUES (?, ?, ?) ON CONFLICT DO NOTHING";
  // Even a name meant for nobody needs a row, because SetDisplayName treats a name without rows as
  // free.
  if (accountIds.empty()) session.Exec(insert, {key, std::string(), skeleton});
  for (const std::string& id : accountIds) session.Exec(insert, {key, id, skeleton});
}

// One unknown account refuses the whole call, so no part of the list is reserved.
void Store::ReserveName(const std::string& displayName, const std::vector<std::string>& accountIds) {
  if (!DisplayName::IsValid(displayName)) throw ServiceError(ErrorKind::InvalidRequest, "not a valid display name");
  db_.Transact(Database::Mode::Write, [&](SqlSession& session) {
    for (const std::string& id : accountIds) RequireAccount(session, id);
    ReserveNameIn(session, displayName, accountIds);
  });
}

// The administration's way round SetDisplayName: it asks for no payment and does not mind
// reservations for other accounts, but a name another account holds is still refused.
void Store::GrantName(const std::string& accountId, const std::string& displayName) {
  if (!DisplayName::IsValid(displayName)) throw ServiceError(ErrorKind::InvalidRequest, "not a valid display name");
  const std::string key = DisplayName::Key(displayName);
  const std::string skeleton = DisplayName::Skeleton(displayName);
  try {
    db_.Transact(Database::Mode::Write, [&](SqlSession& session) {
      RequireAccount(session, accountId);
      // Written before the holder is checked; if the name turns out to be taken, the exception
      // removes this reservation as well.
      ReserveNameIn(session, displayName, {accountId});
      LockName(session, skeleton);
      if (const auto holder = NameHolder(session, displayName, accountId)) {
        throw ServiceError(ErrorKind::NameConflict, "account " + holder->playerId + " has this name or one like it");
      }
      session.Exec("UPDATE accounts SET display_name = ?, name_key = ?, name_skeleton = ? WHERE id = ?",
                   {displayName, key, skeleton, accountId});
    });
  } catch (const UniqueViolation&) {
    throw ServiceError(ErrorKind::NameConflict, "another account has this name");
  }
}

// Does not look at the customIdSignIn switch, so accounts can be prepared while that sign-in is
// off. It opens no session.
std::string Store::CreateCustomIdAccount(const std::string& customId) {
  if (customId.empty() || customId.size() > 100)
    throw ServiceError(ErrorKind::InvalidRequest, "the custom id is malformed");
  std::string accountId;
  try {
    db_.Transact(Database::Mode::Write, [&](SqlSession& session) {
      // Made before it is known whether the custom id is free. The unique credential decides: if
      // it exists, the insert below fails and the new account is rolled back with its balances and
      // items.
      accountId = CreateAccount(session);
      session.Exec("INSERT INTO credentials (kind, key_hash, account_id) VALUES (?, ?, ?)",
                   {std::string(CUSTOM), Secrets::Hash(customId), accountId});
    });
  } catch (const UniqueViolation&) {
    throw ServiceError(ErrorKind::Duplicate, "an account with this custom id exists");
  }
  return accountId;
}

// Can run at every start. An existing sentinel keeps the display name it was stored with, and no
// credential is written, so this gives nobody a way to sign in as it.
void Store::EnsureSentinel() {
  db_.Transact(Database::Mode::Write, [&](SqlSession& session) {
    session.Exec(
        "INSERT INTO accounts (id, display_name, name_key, created_at) VALUES (?, ?, NULL, ?) ON CONFLICT DO NOTHING",
        {config_.sentinelId, config_.sentinelDisplayName, Now()});
    // WriteStatistic expects its caller to hold the account. The insert comes first because a row
    // lock needs a row.
    LockAccount(session, config_.sentinelId);
    for (const StatisticConfig& statistic : config_.statistics) {
      if (statistic.sentinel) {
        WriteStatistic(session, config_.sentinelId, statistic, TitleConfig::SENTINEL_VALUE, Aggregation::Last);
      }
    }
  });
}

// Gathers one account's data in a single read transaction. A currency without a stored balance
// appears with its initial amount, as Balances fills it in without writing.
nlohmann::json Store::Inspect(const std::string& accountId) {
  nlohmann::json out;
  db_.Transact(Database::Mode::Read, [&](SqlSession& session) {
    const auto account = session.Query("SELECT id, display_name, created_at FROM accounts WHERE id = ?", {accountId});
    if (account.empty()) throw ServiceError(ErrorKind::AccountNotFound, "no account " + accountId);
    // Starts from an empty object, so a repeated run of the body does not add to the items and
    // ledger entries of the one before.
    out = nlohmann::json::object();
    out["playerId"] = account[0].Text(0);
    out["displayName"] = account[0].IsNull(1) ? "" : account[0].Text(1);
    out["createdAt"] = account[0].Int(2);
    out["balances"] = Balances(session, accountId);
    out["items"] = nlohmann::json::array();
    for (const SqlRow& row :
         session.Query("SELECT item_id FROM inventory WHERE account_id = ? ORDER BY seq", {accountId})) {
      out["items"].push_back(row.Text(0));
    }
    out["statistics"] = nlohmann::json::object();
    for (const SqlRow& row :
         session.Query("SELECT name, value FROM statistics WHERE account_id = ? ORDER BY name", {accountId})) {
      out["statistics"][row.Text(0)] = row.Int(1);
    }
    out["userData"] = nlohmann::json::object();
    for (const SqlRow& row :
         session.Query("SELECT key, value FROM user_data WHERE account_id = ? ORDER BY key", {accountId})) {
      out["userData"][row.Text(0)] = row.Text(1);
    }
    out["ledger"] = nlohmann::json::array();
    // The newest 20 entries, latest first. Columns that are NULL are left out of an entry: one for
    // a received item has no currency, amount or balance.
    for (const SqlRow& row : session.Query(
             "SELECT id, operation, currency, amount, balance_after, item_id, at FROM ledger WHERE account_id = ? "
             "ORDER BY id DESC LIMIT 20",
             {accountId})) {
      nlohmann::json entry{{"id", row.Int(0)}, {"operation", row.Text(1)}, {"at", row.Int(6)}};
      if (!row.IsNull(2)) entry["currency"] = row.Text(2);
      if (!row.IsNull(3)) entry["amount"] = row.Int(3);
      if (!row.IsNull(4)) entry["balanceAfter"] = row.Int(4);
      if (!row.IsNull(5)) entry["itemId"] = row.Text(5);
      out["ledger"].push_back(entry);
    }
  });
  return out;
}

}  // namespace services::backend
