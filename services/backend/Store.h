#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "common/backend_api/ApiTypes.h"
#include "common/backend_api/MatchSettlement.h"
#include "services/backend/Database.h"
#include "services/backend/SettlementSignal.h"
#include "services/backend/TitleConfig.h"

namespace services::backend {

// The API's values (common/backend_api/ApiTypes.h) as the store returns them.
using common::backend_api::AccountInfo;
using common::backend_api::Inventory;
using common::backend_api::LeaderboardRow;
using common::backend_api::MatchClaim;
using common::backend_api::MatchClaimAnswer;
using common::backend_api::MatchRecord;
using common::backend_api::MatchSettlement;
using common::backend_api::PurchaseRequest;
using common::backend_api::PurchaseResult;
using common::backend_api::RoomTicketGrant;
using common::backend_api::StatisticValue;
using common::backend_api::StoreEntry;

// A sign-in as the server answers it: the game's part, with the session it opened.
struct SignInResult : common::backend_api::SignInInfo {
  std::string sessionTicket;   // given to the client once; only its hash is stored
  std::int64_t expiresAt = 0;  // seconds since 1970
};

// What a match paid one player, as stored.
struct PaidSettlement {
  common::backend_api::PlayerSettlement settlement;       // the room server's decision
  std::int64_t silver = 0;                                // paid; negative for a penalty
  std::optional<std::int64_t> ratingBefore, ratingAfter;  // when it changed the rating
  std::int64_t settledAt = 0;                             // seconds since 1970
};
// "place 2: +50 silver", "rankedWin against P: +100 silver, rating 1000 -> 1007"; for logs.
std::string DescribePayment(const PaidSettlement& paid);

struct MatchSummary {
  std::string matchId;
  common::backend_api::MatchKind kind = common::backend_api::MatchKind::Racing;
  std::int64_t playersAtStart = 0;
  std::int64_t createdAt = 0;               // the first settlement or the record; seconds since 1970
  std::optional<std::int64_t> recordedAt;   // when the match's record arrived
  std::vector<PaidSettlement> settlements;  // in the order they were paid
};

struct SettleResult {
  std::vector<std::string> settled;   // paid by this call
  std::vector<std::string> repeated;  // settled before; left as they were
};

// Everything the backend keeps, with the title's rules: accounts and sign-in, sessions,
// names, money and goods, statistics and leaderboards, player data. Each operation is one
// transaction of the database; a refused operation throws ServiceError and changes nothing.
// Safe to call from several threads at once.
class Store {
 public:
  using Clock = std::function<std::int64_t()>;  // seconds since 1970

  Store(Database& database, const TitleConfig& config, Clock clock = {});

  // Creates missing tables, stores the configured name reservations and the sentinel.
  void Prepare();

  // Sign-in. The device exchange registers a device at its first call; afterwards only the
  // same secret gets codes. A code is good for one sign-in, within its lifetime.
  std::string IssueDeviceCode(const std::string& deviceId, const std::string& deviceSecret);
  SignInResult SignInWithCode(const std::string& code, bool createAccount);
  SignInResult SignInWithCustomId(const std::string& customId, bool createAccount);
  // The account of a live ticket; nullopt for an unknown or expired one.
  std::optional<std::string> SessionAccount(const std::string& ticket);
  void EndSession(const std::string& ticket);

  // Accounts and names.
  AccountInfo Profile(const std::string& accountId);
  AccountInfo FindByDisplayName(const std::string& displayName);
  // A first name is free; changing it needs the rename item, bought in the same
  // transaction (so the gold is never spent without the new name, nor the reverse).
  std::map<std::string, std::int64_t> SetDisplayName(const std::string& accountId, const std::string& displayName,
                                                     const std::optional<PurchaseRequest>& payment);

  // A room ticket naming the account's id and its current display name, signed with the
  // configured key and good for ROOM_TICKET_LIFETIME_SECONDS. Refused with NotConfigured when
  // the server has no key, NoDisplayName while the player has not chosen a name.
  RoomTicketGrant IssueRoomTicket(const std::string& accountId);

  // Player data.
  std::map<std::string, std::string> UserData(const std::string& accountId,
                                              const std::optional<std::vector<std::string>>& keys);
  // A null value removes the key. Keys the title marks read-only are refused unless `admin`.
  void UpdateUserData(const std::string& accountId, const std::map<std::string, std::optional<std::string>>& data,
                      bool admin = false);
  std::map<std::string, std::string> TitleData(const std::optional<std::vector<std::string>>& keys) const;

  // Money and goods.
  Inventory GetInventory(const std::string& accountId);
  std::vector<StoreEntry> StoreItems(const std::string& storeId) const;
  PurchaseResult Purchase(const std::string& accountId, const PurchaseRequest& request);
  std::int64_t AddCurrency(const std::string& accountId, const std::string& currency, std::int64_t amount);
  std::int64_t SubtractCurrency(const std::string& accountId, const std::string& currency, std::int64_t amount);
  // The "receiveItem" script: grants one item the title allows as a reward. True when it
  // was new to the inventory.
  bool ReceiveItem(const std::string& accountId, const std::string& itemId);

  // Statistics and leaderboards.
  // Any statistic: the administration's and the tests' write.
  std::vector<StatisticValue> UpdateStatistics(const std::string& accountId,
                                               const std::vector<StatisticValue>& updates);
  // A player's own write: the rating is refused (NotAllowed), match settlements set it.
  std::vector<StatisticValue> UpdatePlayerStatistics(const std::string& accountId,
                                                     const std::vector<StatisticValue>& updates);
  std::vector<StatisticValue> Statistics(const std::string& accountId,
                                         const std::optional<std::vector<std::string>>& names);
  std::vector<LeaderboardRow> Leaderboard(const std::string& statistic, std::int64_t start, std::int64_t maxRows);
  std::vector<LeaderboardRow> LeaderboardAround(const std::string& statistic, const std::string& playerId,
                                                std::int64_t maxRows);

  // Matches. Pays each settlement of a player not yet settled in the match by the rules of
  // common/matches and stores it, all in one transaction; a player settled before is left as
  // he is, so a replayed call changes nothing. A settlement that contradicts itself or the
  // match is refused (InvalidRequest) and nothing of it is paid.
  SettleResult SettleMatch(const MatchSettlement& settlement);
  // Keeps the whole record of a finished match. False when it was recorded before (the
  // first record stays).
  bool RecordMatch(const MatchRecord& record);
  // The account's settlement of the match, waiting up to `wait` for it to arrive (real time;
  // no database connection is held meanwhile). The claim must agree with it (NotAllowed);
  // no settlement by then is NotFound. Either refusal names the player, the claim and what
  // was due.
  MatchClaimAnswer ClaimMatch(const std::string& accountId, const MatchClaim& claim, std::chrono::milliseconds wait);
  // The latest matches, newest first, with their payments.
  std::vector<MatchSummary> RecentMatches(std::int64_t count);

  // Administration (the ninja-backend subcommands).
  void EnsureSentinel();
  std::string CreateCustomIdAccount(const std::string& customId);
  // Reserves the name for the accounts given (none: for nobody).
  void ReserveName(const std::string& displayName, const std::vector<std::string>& accountIds);
  // Reserves the name for the account and gives it to it.
  void GrantName(const std::string& accountId, const std::string& displayName);
  nlohmann::json Inspect(const std::string& accountId);

  static constexpr std::int64_t MAX_LEADERBOARD_ROWS = 100;
  // Long enough to connect right after asking, short enough that a ticket that leaks or
  // outlives a rename is soon worthless. Seconds.
  static constexpr std::int64_t ROOM_TICKET_LIFETIME_SECONDS = 60;

  // The store's clock: seconds since 1970.
  std::int64_t Now() const;
  const TitleConfig& Config() const { return config_; }

 private:
  std::string CreateAccount(SqlSession& session);
  SignInResult OpenSession(SqlSession& session, const std::string& accountId, bool created);
  void RequireAccount(SqlSession& session, const std::string& accountId);
  void EnsureBalances(SqlSession& session, const std::string& accountId);
  std::map<std::string, std::int64_t> Balances(SqlSession& session, const std::string& accountId);
  void Ledger(SqlSession& session, const std::string& accountId, const std::string& operation,
              const std::optional<std::string>& currency, std::optional<std::int64_t> amount,
              std::optional<std::int64_t> balanceAfter, const std::optional<std::string>& itemId);
  // Debits the catalog price of a checked purchase; throws InsufficientFunds.
  void Charge(SqlSession& session, const std::string& accountId, const ItemConfig& item,
              const PurchaseRequest& request);
  const ItemConfig& CheckPurchase(const PurchaseRequest& request) const;
  std::vector<LeaderboardRow> ReadBoard(SqlSession& session, const StatisticConfig& statistic, std::int64_t start,
                                        std::int64_t maxRows);
  // The number of entries above (value, accountId) on the statistic's board.
  std::int64_t PositionOf(SqlSession& session, const StatisticConfig& statistic, std::int64_t value,
                          const std::string& accountId);
  // Combines `value` into the account's statistic and keeps the buckets in step; nullopt
  // when a sum would leave 32 bits. The caller holds the account (LockAccount).
  std::optional<std::int64_t> WriteStatistic(SqlSession& session, const std::string& accountId,
                                             const StatisticConfig& statistic, std::int64_t value,
                                             Aggregation aggregation);
  void RebuildBuckets(SqlSession& session);
  // Takes the account's row lock (PostgreSQL; SQLite writers are serialised anyway) so one
  // account's statistics are written one transaction at a time.
  void LockAccount(SqlSession& session, const std::string& accountId);
  void ReserveNameIn(SqlSession& session, const std::string& displayName, const std::vector<std::string>& accountIds);
  // Gives every stored name and reservation without a skeleton its skeleton.
  void FillSkeletons(SqlSession& session);
  // Serialises writers of look-alike names (PostgreSQL; SQLite writers take turns anyway).
  void LockName(SqlSession& session, const std::string& skeleton);
  // The account other than `accountId` whose name looks like `displayName`, preferring the
  // one with the same key; nullopt when none.
  std::optional<AccountInfo> NameHolder(SqlSession& session, const std::string& displayName,
                                        const std::string& accountId);

  // Pays `amount` of silver (negative: takes it, never below a zero balance; a reward stops at
  // the balance's limit) with its ledger row; returns what was paid.
  std::int64_t PayMatchSilver(SqlSession& session, const std::string& accountId, std::int64_t amount);
  std::optional<PaidSettlement> FindSettlement(SqlSession& session, const std::string& matchId,
                                               const std::string& accountId);
  // Makes the match's row when it has none; refuses a row of another kind. Returns the
  // number of players it began with.
  std::int64_t EnsureMatch(SqlSession& session, const std::string& matchId, common::backend_api::MatchKind kind,
                           std::int64_t playersAtStart);

  Database& db_;
  const TitleConfig& config_;
  Clock clock_;
  SettlementSignal settled_;  // a settlement was committed
};

}  // namespace services::backend
