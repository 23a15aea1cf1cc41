// Store: money and goods. Every change is one statement that checks what it changes (a debit
// only where the balance covers it, an item only where the account lacks it), inside one
// transaction with its ledger rows.
#include <algorithm>

#include "services/backend/ServiceError.h"
#include "services/backend/Store.h"

namespace services::backend {
namespace {

// Moves money and items between the title's catalog and an account's stored balances and
// inventory. A purchase is first checked against the configuration by CheckPurchase, then paid by
// Charge and its grants credited inside one transaction. Balance updates carry their limit in the
// WHERE clause and return the new amount, so an empty result means a refusal and a returned one
// goes straight into the ledger. EnsureBalances has to run before such an update, since a missing
// row would look the same as a failed limit.
constexpr std::int64_t BALANCE_MAX = INT32_MAX;
// Reached only by SubtractCurrency; Charge does not take a balance below 0.
constexpr std::int64_t BALANCE_MIN = INT32_MIN;

}  // namespace

// Covers currencies added to the title after the account was made. Existing rows keep their
// amount, and a row made here gets no ledger entry, unlike the starting balances in CreateAccount.
void Store::EnsureBalances(SqlSession& session, const std::string& accountId) {
  for (const CurrencyConfig& currency : config_.currencies) {
    session.Exec("INSERT INTO balances (account_id, currency, amount) VALUES (?, ?, ?) ON CONFLICT DO NOTHING",
                 {accountId, currency.code, currency.initial});
  }
}

// Writes nothing, so read transactions can use it. Configured currencies start at their initial
// amount and stored rows replace it; a stored currency the configuration no longer has is still
// reported.
std::map<std::string, std::int64_t> Store::Balances(SqlSession& session, const std::string& accountId) {
  std::map<std::string, std::int64_t> balances;
  for (const CurrencyConfig& currency : config_.currencies) balances[currency.code] = currency.initial;
  for (const SqlRow& row : session.Query("SELECT currency, amount FROM balances WHERE account_id = ?", {accountId})) {
    balances[row.Text(0)] = row.Int(1);
  }
  return balances;
}

// Has to be called with the session that made the change, so that the entry and the change are
// kept or undone together. Amounts are signed from the account's view: a purchase for 100 is
// written as -100.
void Store::Ledger(SqlSession& session, const std::string& accountId, const std::string& operation,
                   const std::optional<std::string>& currency, std::optional<std::int64_t> amount,
                   std::optional<std::int64_t> balanceAfter, const std::optional<std::string>& itemId) {
  // Generic because it serves both text and numbers. The return type is stated since the two
  // branches return different types.
  auto orNull = [](const auto& value) -> SqlValue {
    if (!value) return nullptr;
    return SqlValue(*value);
  };
  session.Exec(
      "INSERT INTO ledger (account_id, operation, currency, amount, balance_after, item_id, at) VALUES (?, ?, ?, ?, ?, "
      "?, ?)",
      {accountId, operation, orNull(currency), orNull(amount), orNull(balanceAfter), orNull(itemId), Now()});
}

Inventory Store::GetInventory(const std::string& accountId) {
  Inventory inventory;
  db_.Transact(Database::Mode::Read, [&](SqlSession& session) {
    RequireAccount(session, accountId);
    // Emptied inside the body, so a second run of it would not list the items twice.
    inventory.items.clear();
    for (const SqlRow& row :
         session.Query("SELECT item_id FROM inventory WHERE account_id = ? ORDER BY seq", {accountId})) {
      inventory.items.push_back(row.Text(0));
    }
    inventory.balances = Balances(session, accountId);
  });
  return inventory;
}

std::vector<StoreEntry> Store::StoreItems(const std::string& storeId) const {
  auto store = config_.stores.find(storeId);
  if (store == config_.stores.end()) throw ServiceError(ErrorKind::ItemNotFound, "no store " + storeId);
  std::vector<StoreEntry> entries;
  // Keeps the order of the configuration. The result of FindItem is used directly, so a store may
  // list only items that the catalog has.
  for (const std::string& itemId : store->second) entries.push_back({itemId, config_.FindItem(itemId)->prices});
  return entries;
}

// Uses the configuration alone, so it can run before a transaction is opened. The reference
// returned points into that configuration and outlives the request.
const ItemConfig& Store::CheckPurchase(const PurchaseRequest& request) const {
  const ItemConfig* item = config_.FindItem(request.itemId);
  if (item == nullptr) throw ServiceError(ErrorKind::ItemNotFound, "no item " + request.itemId);
  // The store is optional. Without one, any catalog item with a price in the requested currency
  // passes.
  if (request.storeId) {
    auto store = config_.stores.find(*request.storeId);
    if (store == config_.stores.end()) throw ServiceError(ErrorKind::ItemNotFound, "no store " + *request.storeId);
    if (std::find(store->second.begin(), store->second.end(), request.itemId) == store->second.end()) {
      throw ServiceError(ErrorKind::ItemNotFound, *request.storeId + " does not sell " + request.itemId);
    }
  }
  auto price = item->prices.find(request.currency);
  if (price == item->prices.end()) {
    throw ServiceError(ErrorKind::WrongCurrency, request.itemId + " is not sold for " + request.currency);
  }
  // The client sends the price it showed the player, and it must equal the catalog's. If the
  // catalog says 300 and the request 250, the purchase is refused and not made at either price.
  if (request.price != static_cast<std::int64_t>(price->second)) {
    throw ServiceError(ErrorKind::WrongPrice,
                       request.itemId + " costs " + std::to_string(price->second) + " " + request.currency);
  }
  return *item;
}

// Relies on CheckPurchase having matched request.price with the catalog, as it debits the price in
// the request without looking again.
void Store::Charge(SqlSession& session, const std::string& accountId, const ItemConfig& item,
                   const PurchaseRequest& request) {
  EnsureBalances(session, accountId);
  // Test and debit are one statement, so two purchases at once cannot both spend the same money.
  // With a price of 100, a balance of 120 becomes 20, while a balance of 80 matches no row and
  // nothing is taken.
  const auto debited = session.Query(
      "UPDATE balances SET amount = amount - ? WHERE account_id = ? AND currency = ? AND amount >= ? RETURNING amount",
      {request.price, accountId, request.currency, request.price});
  if (debited.empty()) throw ServiceError(ErrorKind::InsufficientFunds, "not enough " + request.currency);
  Ledger(session, accountId, "purchase", request.currency, -request.price, debited[0].Int(0), item.itemId);
}

PurchaseResult Store::Purchase(const std::string& accountId, const PurchaseRequest& request) {
  const ItemConfig& item = CheckPurchase(request);
  // Rename items go through SetDisplayName, which charges and renames in one transaction; bought
  // here, the money would be gone without a new name.
  if (item.rename) throw ServiceError(ErrorKind::NotAllowed, request.itemId + " is bought only with a name change");
  PurchaseResult result;
  db_.Transact(Database::Mode::Write, [&](SqlSession& session) {
    RequireAccount(session, accountId);
    // The insert doubles as the ownership test: no row added means the item is already there. A
    // consumable skips this, so it can be bought repeatedly and leaves only its grants. If Charge
    // fails afterwards, the inserted item is rolled back.
    if (!item.consumable) {
      const std::int64_t added = session.Exec(
          "INSERT INTO inventory (account_id, item_id, acquired_at) VALUES (?, ?, ?) ON CONFLICT DO NOTHING",
          {accountId, item.itemId, Now()});
      if (added == 0) throw ServiceError(ErrorKind::Duplicate, "the account already owns " + item.itemId);
    }
    Charge(session, accountId, item, request);
    // Charge has already made missing balance rows. A grant of 100 onto a balance of 2147483600
    // would pass the 32-bit limit, so it is refused, and the exception also undoes the debit and
    // the grants before it.
    for (const auto& [currency, amount] : item.grants) {
      const auto credited = session.Query(
          "UPDATE balances SET amount = amount + ? WHERE account_id = ? AND currency = ? AND amount + ? <= ? RETURNING "
          "amount",
          {amount, accountId, currency, amount, BALANCE_MAX});
      if (credited.empty()) throw ServiceError(ErrorKind::LimitExceeded, "the " + currency + " balance is full");
      Ledger(session, accountId, "purchase-grant", currency, amount, credited[0].Int(0), item.itemId);
    }
    result.items = {item.itemId};
    result.currency = request.currency;
    result.price = request.price;
    result.balances = Balances(session, accountId);
  });
  return result;
}

// Refuses a negative amount, so it cannot be used to take money. An amount of 0 is accepted and
// still leaves a ledger row. The limit per call comes from the currency's configuration.
std::int64_t Store::AddCurrency(const std::string& accountId, const std::string& currency, std::int64_t amount) {
  const CurrencyConfig* config = config_.FindCurrency(currency);
  if (config == nullptr) throw ServiceError(ErrorKind::WrongCurrency, "no currency " + currency);
  if (amount < 0) throw ServiceError(ErrorKind::InvalidRequest, "an amount to add is not negative");
  if (amount > config->maxAddPerCall) {
    throw ServiceError(ErrorKind::LimitExceeded,
                       "at most " + std::to_string(config->maxAddPerCall) + " " + currency + " may be added at once");
  }
  std::int64_t balance = 0;
  db_.Transact(Database::Mode::Write, [&](SqlSession& session) {
    RequireAccount(session, accountId);
    EnsureBalances(session, accountId);
    const auto rows = session.Query(
        "UPDATE balances SET amount = amount + ? WHERE account_id = ? AND currency = ? AND amount + ? <= ? RETURNING "
        "amount",
        {amount, accountId, currency, amount, BALANCE_MAX});
    // Credits in full or not at all: an amount that does not fit is not cut down to what would.
    if (rows.empty()) throw ServiceError(ErrorKind::LimitExceeded, "the " + currency + " balance is full");
    balance = rows[0].Int(0);
    Ledger(session, accountId, "add", currency, amount, balance, std::nullopt);
  });
  return balance;
}

// Unlike Charge, this does not need the balance to cover the amount: taking 50 from 30 leaves -20.
// Later purchases are then refused until the balance covers their price again.
std::int64_t Store::SubtractCurrency(const std::string& accountId, const std::string& currency, std::int64_t amount) {
  if (config_.FindCurrency(currency) == nullptr)
    throw ServiceError(ErrorKind::WrongCurrency, "no currency " + currency);
  if (amount < 0 || amount > BALANCE_MAX) {
    throw ServiceError(ErrorKind::InvalidRequest, "an amount to subtract lies in 0.." + std::to_string(BALANCE_MAX));
  }
  std::int64_t balance = 0;
  db_.Transact(Database::Mode::Write, [&](SqlSession& session) {
    RequireAccount(session, accountId);
    EnsureBalances(session, accountId);
    // The balance may go below 0 (penalties are taken in full), down to the 32-bit limit.
    const auto rows = session.Query(
        "UPDATE balances SET amount = amount - ? WHERE account_id = ? AND currency = ? AND amount - ? >= ? RETURNING "
        "amount",
        {amount, accountId, currency, amount, BALANCE_MIN});
    // Taking 100 from -2147483600 would pass the lower limit of -2147483648, so the call is
    // refused and the balance stays as it was.
    if (rows.empty())
      throw ServiceError(ErrorKind::LimitExceeded, "the " + currency + " balance is at its lower limit");
    balance = rows[0].Int(0);
    Ledger(session, accountId, "subtract", currency, -amount, balance, std::nullopt);
  });
  return balance;
}

// Only items on the title's receiveItemGrants list can be had this way, which keeps a client from
// asking for goods that must be bought.
bool Store::ReceiveItem(const std::string& accountId, const std::string& itemId) {
  if (config_.receiveItemGrants.count(itemId) == 0) {
    throw ServiceError(ErrorKind::NotAllowed, "receiveItem does not grant " + itemId);
  }
  bool granted = false;
  db_.Transact(Database::Mode::Write, [&](SqlSession& session) {
    RequireAccount(session, accountId);
    // Exec returns the number of rows added. A second call for the same item adds none, returns
    // false and writes no ledger row, so repeating it is harmless.
    granted =
        session.Exec("INSERT INTO inventory (account_id, item_id, acquired_at) VALUES (?, ?, ?) ON CONFLICT DO NOTHING",
                     {accountId, itemId, Now()}) > 0;
    if (granted) Ledger(session, accountId, "receiveItem", std::nullopt, std::nullopt, std::nullopt, itemId);
  });
  return granted;
}

}  // namespace services::backend
