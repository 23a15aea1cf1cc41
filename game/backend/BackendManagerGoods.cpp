// BackendManager: stores, purchases, the exchange, currency changes and item grants.
#include <algorithm>

#include "common/backend_api/ApiNames.h"
#include "game/backend/BackendManager.h"
#include "game/backend/BackendMessages.h"
#include "platform/localization/Localization.h"
#include "platform/toast/Toast.h"

namespace game {

namespace msg = backend_messages;
using platform::Toast;
using platform::backend::BackendError;
using platform::backend::ErrorKind;
using platform::backend::Result;

namespace {

// Spends and grants gold, silver and items through the backend, changing the local balances and
// UserInventory_ only after the server reports success. Store purchases and the gold exchange
// share IsLoading_, so one started while another operation holds the flag is dropped. Silver
// changes must not be dropped and pass through a queue of their own, while gold changes and item
// grants go out at once. PurchaseErrorMessage turns a payment error into a toast and leaves
// callbacks and flags to its callers.
constexpr std::int32_t EXCHANGE_PRICE = 1000;  // gold; the one price the client knows

}  // namespace

// The list is handed over and not kept, and the callback does not capture the manager. An empty
// store still counts as success and gives an empty list.
void BackendManager::GetStoreItems(const std::string& storeId, StoreCallback onSuccess, Callback onFailed) {
  client_.GetStoreItems(storeId,
                        [onSuccess, onFailed](const Result<std::vector<platform::backend::StoreItemInfo>>& result) {
                          if (!result.Ok()) {
                            if (onFailed) onFailed();
                            return;
                          }
                          std::vector<StoreItem> items;
                          for (const auto& entry : *result.value) items.push_back({entry.itemId, entry.prices});
                          if (onSuccess) onSuccess(items);
                        });
}

void BackendManager::PurchaseItem(const std::string& storeId, const StoreItem& product, Callback onSuccess,
                                  Callback onError) {
  // Without a loaded inventory the ownership test below cannot be made. The load started here only
  // helps a later attempt; this purchase is not resumed.
  if (!UserInventory_) {
    if (onError) onError();
    Toast::Show(platform::Localization::Get(msg::INVENTORY_NOT_READY));
    GetUserInventory();
    return;
  }
  // Tested ahead of the busy flag, so the player learns that the item is owned even while
  // something else is running.
  if (std::find(UserInventory_->begin(), UserInventory_->end(), product.ItemId) != UserInventory_->end()) {
    if (onError) onError();
    Toast::Show(platform::Localization::Get(msg::ALREADY_OWNED));
    return;
  }
  // A call dropped here runs neither callback, so a caller must not wait for one.
  if (IsLoading_) return;
  IsLoading_ = true;
  // Currency and price are read once and captured, so what is deducted on success is exactly what
  // was sent; product is a reference and may be gone by then.
  const bool gold = product.IsGold();
  const std::int64_t price = product.Price();
  client_.PurchaseItem({product.ItemId, storeId, gold ? "GD" : "SV", price},
                       [this, gold, price, onSuccess, onError](const Result<platform::backend::PurchaseInfo>& result) {
                         if (!result.Ok()) {
                           PurchaseErrorMessage(result.error);
                           if (onError) onError();
                           IsLoading_ = false;
                           return;
                         }
                         // Tested again because Logout may have reset the inventory during the
                         // request. Only the first item of the answer is listed.
                         if (UserInventory_ && !result.value->items.empty()) {
                           UserInventory_->push_back(result.value->items.front());
                         }
                         if (gold) {
                           // The price comes off the balance as it stands when the answer arrives,
                           // so a change made in the meantime is kept: 500 less 120 leaves 380.
                           SetGold(gold_ - price);
                         } else {
                           SetSilver(silver_ - price);
                         }
                         if (onSuccess) onSuccess();
                         IsLoading_ = false;
                       });
}

// Serves store purchases, the exchange and paid name changes. A kind without a case of its own
// gets the general purchase message.
void BackendManager::PurchaseErrorMessage(const BackendError& error) {
  switch (error.kind) {
    case ErrorKind::ItemNotFound:
      Toast::Show(platform::Localization::Get(msg::ITEM_NOT_FOUND));
      break;
    case ErrorKind::WrongCurrency:
      Toast::Show(platform::Localization::Get(msg::WRONG_CURRENCY));
      break;
    case ErrorKind::WrongPrice:
      Toast::Show(platform::Localization::Get(msg::WRONG_PRICE));
      break;
    case ErrorKind::InsufficientFunds:
      Toast::Show(platform::Localization::Get(msg::INSUFFICIENT_FUNDS));
      break;
    case ErrorKind::ConnectionError:
    case ErrorKind::ServerBusy:
      Toast::Show(platform::Localization::Get(msg::CONNECTION_POOR));
      break;
    default:
      Toast::Show(platform::Localization::Get(msg::PURCHASE_UNKNOWN));
      break;
  }
}

void BackendManager::ExchangeGold(Callback onSuccess, Callback onError) {
  if (IsLoading_) return;
  IsLoading_ = true;
  // The catalog's "exchange" grants its silver in the same server operation as the payment,
  // so gold is never spent without the silver.
  client_.PurchaseItem({"exchange", std::nullopt, "GD", EXCHANGE_PRICE},
                       [this, onSuccess, onError](const Result<platform::backend::PurchaseInfo>& result) {
                         if (!result.Ok()) {
                           PurchaseErrorMessage(result.error);
                           if (onError) onError();
                           IsLoading_ = false;
                           return;
                         }
                         // The gold price is known here, so 2500 becomes 1500. The silver granted
                         // is set by the catalog, so that balance is read from the answer and
                         // stays unchanged if "SV" is missing.
                         SetGold(gold_ - EXCHANGE_PRICE);
                         auto silver = result.value->balances.find("SV");
                         if (silver != result.value->balances.end()) SetSilver(silver->second);
                         if (onSuccess) onSuccess();
                         IsLoading_ = false;
                       });
}

void BackendManager::UpdateSilver(std::int32_t amount, Callback onSuccess, Callback onFailed) {
  // Rewards and penalties arrive whenever a match or an advertisement ends; none may be lost
  // to a busy flag, so they queue and go out one at a time, in order.
  silverQueue_.push_back({amount, std::move(onSuccess), std::move(onFailed)});
  // With a change already on its way nothing is sent here; its completion picks up the new entry.
  if (!silverInFlight_) SendNextSilverChange();
}

// Sends the oldest change, and its completion calls this again until the queue is empty; only then
// is the in-flight flag cleared. With +50 and -20 queued, the -20 leaves after the answer to the
// +50.
void BackendManager::SendNextSilverChange() {
  if (silverQueue_.empty()) {
    silverInFlight_ = false;
    return;
  }
  silverInFlight_ = true;
  // Taken out of the queue before sending, so a failed change is reported through onFailed and not
  // sent again.
  SilverChange change = std::move(silverQueue_.front());
  silverQueue_.pop_front();
  auto done = [this, onSuccess = change.onSuccess, onFailed = change.onFailed](const Result<std::int64_t>& result) {
    if (result.Ok()) {
      SetSilver(*result.value);
      if (onSuccess) onSuccess();
    } else if (onFailed) {
      onFailed();
    }
    // Comes after the caller's callback. An UpdateSilver made in there finds the in-flight flag
    // still set and only appends, so the order holds.
    SendNextSilverChange();
  };
  if (change.amount < 0) {
    // The server is given a positive amount, so -20 is sent as 20. Widening comes before negating
    // because the lowest 32-bit value has no positive counterpart in 32 bits.
    client_.SubtractCurrency("SV", -static_cast<std::int64_t>(change.amount), std::move(done));
  } else {
    client_.AddCurrency("SV", change.amount, std::move(done));
  }
}

void BackendManager::UpdateGold(std::int32_t amount, Callback onSuccess, Callback onFailed) {
  client_.AddCurrency("GD", amount, [this, amount, onSuccess, onFailed](const Result<std::int64_t>& result) {
    if (!result.Ok()) {
      Toast::Show(platform::Localization::Get(msg::GOLD_FAILED));
      if (onFailed) onFailed();
      return;
    }
    // The server's answer is the new balance, not the difference; amount serves only for the
    // message.
    SetGold(*result.value);
    Toast::Show(platform::Localization::Format(msg::GOLD_GAINED, {std::to_string(amount)}));
    if (onSuccess) onSuccess();
  });
}

// The grant is decided by a server script. id doubles as the localization key of the item's name
// in the failure message. onSuccess also runs when the item was already listed or no inventory is
// loaded.
void BackendManager::ReceiveItem(const std::string& id, Callback onSuccess) {
  namespace api = common::backend_api;
  client_.ExecuteScript(
      api::script::RECEIVE_ITEM, {{api::field::ID, id}}, [this, id, onSuccess](const Result<nlohmann::json>& result) {
        if (!result.Ok()) {
          Toast::Show(platform::Localization::Format(msg::RECEIVE_FAILED, {platform::Localization::Get(id)}));
          return;
        }
        // A grant of an item already held does not list it twice.
        if (UserInventory_ && std::find(UserInventory_->begin(), UserInventory_->end(), id) == UserInventory_->end()) {
          UserInventory_->push_back(id);
        }
        if (onSuccess) onSuccess();
      });
}

}  // namespace game
