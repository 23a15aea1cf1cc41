// BackendManager: sign-in, the version gate, names, user data, the device check, sign-out.
#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/settings/SettingsStore.h"
#include "game/backend/BackendManager.h"
#include "game/backend/BackendMessages.h"
#include "game/core/GameEvent.h"
#include "game/core/SettingManager.h"
#include "platform/events/EventBus.h"
#include "platform/localization/Localization.h"
#include "platform/toast/Toast.h"

namespace game {

namespace msg = backend_messages;
using platform::EventBus;
using platform::Toast;
using platform::backend::BackendError;
using platform::backend::ErrorKind;
using platform::backend::Result;

// Takes the player from platform sign-in to loaded game data, as a chain of callbacks. Login or a
// timed retry runs SignIn, whose authorization code logs in to the backend; OnLoginSuccess then
// compares versions and fetches the profile, and a profile with a name leads on to GetUserData,
// which sets off the record and inventory loads. An empty UserName_ stands for "not signed in yet"
// in Login and in the retry. An unreachable server schedules another attempt, while a refusal ends
// in a toast. Logout clears the player's values and tells the listeners last.
BackendManager::RoomConnector& RoomConnectorSlot();  // BackendManager.cpp

namespace {

// No usable answer came: no server, the deadline passed, something else answered, or the
// server turned the connection away for now.
bool ServerUnreachable(const BackendError& error) {
  // During sign-in these three kinds lead to a timed retry; any other kind is shown to the player
  // and ends the attempt.
  return error.kind == ErrorKind::ConnectionError || error.kind == ErrorKind::MalformedAnswer ||
         error.kind == ErrorKind::ServerBusy;
}

// A version number as text ("0.1", "2"); nullopt for anything else.
std::optional<float> ParseVersion(const std::string& text) {
  float value = 0.0f;
  // from_chars ignores the locale and stops at the first character it cannot use, so the end must
  // be checked too: "1.2.3" yields 1.2 with ".3" left over and is rejected.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

// Login comes after the sign-in service is activated because SignIn calls Authenticate on it at
// once. Started means that sign-in was set going, not that it succeeded.
void BackendManager::Startup() {
  signIn_.Configure({.requestServerAuthCode = true, .forceRefresh = false, .scopes = {"profile"}});
  signIn_.Initialize();
  signIn_.SetDebugLogging(true);
  signIn_.Activate();
  Login();
  status_ = ManagerStatus::Started;
}

void BackendManager::Login() {
  // IsLoading_ is shared with purchases and name changes, so a call during one of those is
  // dropped, not queued.
  if (IsLoading_ || signingIn_ || !UserName_.empty()) return;
  // Asked for now, so a retry waiting for its turn is not needed any more.
  StopSignInRetry();
  SignIn(false);
}

// A quiet attempt leaves IsLoading_ alone, since some other operation may be holding it.
// signingIn_ is set for both sorts and spans both requests.
void BackendManager::SignIn(bool quiet) {
  signingIn_ = true;
  if (!quiet) IsLoading_ = true;
  signIn_.Authenticate([this, quiet](bool success) {
    // The busy flag is released after the first step already; from here on signingIn_ alone keeps
    // a second attempt out while the backend login runs.
    if (!quiet) IsLoading_ = false;
    if (!success) {
      // Every ending of the attempt has to clear this. Left set, it would make Login and each
      // later retry return without doing anything.
      signingIn_ = false;
      if (ServerUnreachable(signIn_.LastError())) {
        OnServerUnreachable(quiet);
      } else {
        Toast::Show(platform::Localization::Get(msg::PLATFORM_SIGN_IN_FAILED));
      }
      return;
    }
    client_.LoginWithCode(signIn_.GetServerAuthCode(), true,
                          [this, quiet](const Result<platform::backend::SignInInfo>& result) {
                            signingIn_ = false;
                            if (result.Ok()) {
                              // The backend has answered, so the next outage starts again from the
                              // shortest delay.
                              retryDelay_ = 0.0f;
                              // A new account for a device that had an identity: the old account is out of reach.
                              if (result.value->newlyCreated && signIn_.IdentityReplaced())
                                Toast::Show(platform::Localization::Get(msg::DEVICE_IDENTITY_LOST));
                              OnLoginSuccess(*result.value);
                            } else if (ServerUnreachable(result.error)) {
                              OnServerUnreachable(quiet);
                            } else {
                              OnLoginFailed(result.error);
                            }
                          });
  });
}

void BackendManager::OnServerUnreachable(bool quiet) {
  // The player hears it when they asked (the start-up's sign-in included); the retries that
  // follow on their own stay quiet and hold nothing busy between them.
  if (!quiet) Toast::Show(platform::Localization::Get(msg::CONNECTION_POOR));
  // Zero means no failure since the last successful login. With a first delay of 5 and a maximum
  // of 30 seconds, failures in a row wait 5, 10, 20, 30 and 30 seconds.
  retryDelay_ =
      retryDelay_ == 0.0f ? options_.retryDelaySeconds : std::min(retryDelay_ * 2.0f, options_.maxRetryDelaySeconds);
  // Only one retry may wait at a time; starting another without this would overwrite the handle of
  // the first, which could then no longer be stopped.
  StopSignInRetry();
  signInRetry_ = engine_->Routines().Start(nullptr, "SignInRetry", RetrySignInLater(alive_, retryDelay_));
}

void BackendManager::StopSignInRetry() {
  // Handle 0 means that nothing is waiting, so this may be called with no retry pending.
  if (signInRetry_ != 0) engine_->Routines().Stop(signInRetry_);
  signInRetry_ = 0;
}

engine::Routine BackendManager::RetrySignInLater(std::weak_ptr<bool> alive, float seconds) {
  // Real time: a paused stage must not hold the sign-in back.
  co_await engine::WaitForSecondsRealtime{seconds};
  // The weak pointer is a parameter and lives in the coroutine's own frame, so it can be tested
  // even if the manager went away during the wait. The test must stay ahead of the first use of a
  // member.
  if (alive.expired()) co_return;
  // This routine is about to finish, so its handle must not be left for StopSignInRetry to stop
  // later.
  signInRetry_ = 0;
  // Things can change during the wait: PCLogin, for one, does not cancel a pending retry but may
  // have led to a name by now.
  if (signingIn_ || !UserName_.empty()) co_return;
  SignIn(true);
}

// Logs in with a given id instead of the platform's code, then joins the common path at
// OnLoginSuccess. The id is stored only once the backend has accepted it. onSuccess follows the
// start of the version check and does not wait for the user data.
void BackendManager::PCLogin(const std::string& id, Callback onSuccess) {
  client_.LoginWithCustomId(id, false, [this, id, onSuccess](const Result<platform::backend::SignInInfo>& result) {
    if (!result.Ok()) {
      OnLoginFailed(result.error);
      return;
    }
    engine::SettingsStore& settings = engine_->Settings();
    settings.SetString(SettingManager::TESTER_ID_KEY, id);
    settings.Save();
    OnLoginSuccess(*result.value);
    if (onSuccess) onSuccess();
  });
}

void BackendManager::OnLoginFailed(const BackendError& error) { Toast::Show(error.message); }

// loginResult is captured by value because the title data may arrive after the caller's result is
// gone.
void BackendManager::OnLoginSuccess(const platform::backend::SignInInfo& loginResult) {
  client_.GetTitleData([this, loginResult](const Result<std::map<std::string, std::string>>& result) {
    if (!result.Ok()) {
      Toast::Show(platform::Localization::Get(msg::VERSION_CHECK_FAILED));
      return;
    }
    // Set before the version gate, so Id_ can be filled while UserName_ is still empty.
    Id_ = loginResult.playerId;
    auto version = result.value->find("version");
    // A missing "version" entry is treated like an unreadable one: both give nullopt and end in
    // the error below.
    const auto server = version == result.value->end() ? std::nullopt : ParseVersion(version->second);
    const auto client = ParseVersion(options_.clientVersion);
    if (!server || !client) {
      // Without two numbers the gate cannot decide; the player stays signed out.
      engine::Log::Error("Backend: the title version or the client version \"" + options_.clientVersion +
                         "\" is not a number");
      Toast::Show(platform::Localization::Get(msg::VERSION_CHECK_FAILED));
      return;
    }
    serverVersion_ = *server;
    clientVersion_ = *client;
    // Only a server version strictly above the client's stops the sign-in: 1.2 against a client of
    // 1.1 does, 1.1 against 1.1 does not. The texts compare as decimal numbers, so "0.10" equals
    // "0.1".
    if (serverVersion_ > clientVersion_) {
      EventBus::Broadcast(GameEvent::OLD_VERSION);
      return;
    }
    if (IsBetaVersion()) Toast::Show(platform::Localization::Get(msg::BETA_VERSION));
    // An account made a moment ago has no name to fetch, so the profile request is skipped;
    // CreateUser later supplies the name and calls GetUserData itself.
    if (loginResult.newlyCreated) {
      EventBus::Broadcast(GameEvent::NEW_USER);
      return;
    }
    client_.GetProfile([this](const Result<platform::backend::AccountInfo>& profile) {
      // UserName_ stays empty here, so a later Login is not turned away by its name check.
      if (!profile.Ok()) return;
      UserName_ = profile.value->displayName;
      // The account exists but never got a name, so it takes the same way as a new one.
      if (UserName_.empty()) {
        EventBus::Broadcast(GameEvent::NEW_USER);
        return;
      }
      GetUserData();
    });
  });
}

void BackendManager::GetUserData() {
  client_.GetUserData(std::nullopt, [this](const Result<std::map<std::string, std::string>>& result) {
    if (!result.Ok()) {
      Toast::Show(platform::Localization::Get(msg::USER_DATA_FAILED));
      return;
    }
    // The copy is taken before UpdateDeviceId writes, so its "DeviceId" entry is the one stored
    // before this call. The requests that follow are independent, and their answers may come in
    // any order.
    UserDic_ = *result.value;
    UpdateDeviceId();
    GetWorldBests(SelectedStage());
    GetMyBest(SelectedStage());
    GetUserInventory();
  });
}

// The last device to write here wins. If A and then B signs in, B's id is stored, and the next
// CheckDeviceId on A finds a mismatch and signs A out.
void BackendManager::UpdateDeviceId() { client_.UpdateUserData({{"DeviceId", signIn_.DeviceId()}}, {}); }

void BackendManager::GetUserInventory() {
  client_.GetInventory([this](const Result<platform::backend::InventoryInfo>& result) {
    if (!result.Ok()) {
      Toast::Show(platform::Localization::Get(msg::INVENTORY_FAILED));
      return;
    }
    UserInventory_ = result.value->items;
    // A currency absent from the answer counts as a balance of 0.
    auto balance = [&](const char* code) {
      auto it = result.value->balances.find(code);
      return it == result.value->balances.end() ? std::int64_t{0} : it->second;
    };
    SetGold(balance("GD"));
    SetSilver(balance("SV"));
    // Rank and experience come with a later answer, and GetStatistics broadcasts USER_UPDATED
    // again when they are in.
    GetStatistics({}, {});
    EventBus::Broadcast(GameEvent::USER_UPDATED);
  });
}

// Tells whether this device is still the one stored for the account. A failed request decides
// nothing: the callback is not called and the player stays signed in.
void BackendManager::CheckDeviceId(std::function<void(bool)> callback) {
  client_.GetUserData(
      std::vector<std::string>{"DeviceId"}, [this, callback](const Result<std::map<std::string, std::string>>& result) {
        if (!result.Ok()) return;
        auto it = result.value->find("DeviceId");
        // An empty local id never counts as a match, not even against an empty stored one.
        if (it != result.value->end() && !signIn_.DeviceId().empty() && it->second == signIn_.DeviceId()) {
          if (callback) callback(true);
          return;
        }
        Toast::Show(platform::Localization::Get(msg::OTHER_DEVICE));
        // Signing out first means that the callback already sees the cleared state.
        Logout();
        if (callback) callback(false);
      });
}

void BackendManager::CreateUser(const std::string& name, Callback action) {
  client_.FindAccountByDisplayName(name, [this, name, action](const Result<platform::backend::AccountInfo>& found) {
    if (found.Ok()) {
      Toast::Show(platform::Localization::Get(msg::NICKNAME_TAKEN));
      return;
    }
    // Any failed look-up counts as "no such account"; the next step fails on its own if need be.
    client_.SetDisplayName(name, std::nullopt,
                           [this, name, action](const Result<std::map<std::string, std::int64_t>>& set) {
                             if (!set.Ok()) {
                               Toast::Show(platform::Localization::Get(msg::ACCOUNT_CREATION_FAILED));
                               return;
                             }
                             // The name is taken over only after the server accepted it; from then
                             // on Login regards the player as signed in. action does not wait for
                             // the answer to GetUserData.
                             UserName_ = name;
                             Toast::Show(platform::Localization::Get(msg::ACCOUNT_CREATED));
                             GetUserData();
                             if (action) action();
                           });
  });
}

void BackendManager::ChangeNickName(const std::string& newName, std::int32_t price, Callback onSuccess) {
  if (IsLoading_) return;
  // Held across both the look-up and the renaming, so each way out of either callback has to clear
  // it.
  IsLoading_ = true;
  client_.FindAccountByDisplayName(
      newName, [this, newName, price, onSuccess](const Result<platform::backend::AccountInfo>& found) {
        if (found.Ok()) {
          Toast::Show(platform::Localization::Get(msg::NAME_TAKEN));
          IsLoading_ = false;
          return;
        }
        // The purchase of "change_name" and the new name are one server operation: either both
        // happen or neither.
        platform::backend::PurchaseRequest payment{"change_name", "Miscell", "GD", price};
        client_.SetDisplayName(newName, payment,
                               [this, newName, onSuccess](const Result<std::map<std::string, std::int64_t>>& set) {
                                 if (set.Ok()) {
                                   auto gold = set.value->find("GD");
                                   // The answer carries the balance after payment, so it replaces
                                   // gold_ outright; without a "GD" entry gold_ stays as it is.
                                   if (gold != set.value->end()) SetGold(gold->second);
                                   UserName_ = newName;
                                   EventBus::Broadcast(GameEvent::USER_UPDATED);
                                   if (onSuccess) onSuccess();
                                   // Cleared after onSuccess, so a PurchaseItem or MoreScores call
                                   // made inside that callback still finds the flag set and is
                                   // dropped.
                                   IsLoading_ = false;
                                   return;
                                 }
                                 switch (set.error.kind) {
                                   // The look-up found nobody, but another player can take the
                                   // name before this request arrives.
                                   case ErrorKind::NameConflict:
                                     Toast::Show(platform::Localization::Get(msg::NAME_TAKEN));
                                     break;
                                   case ErrorKind::ItemNotFound:
                                   case ErrorKind::WrongCurrency:
                                   case ErrorKind::WrongPrice:
                                   case ErrorKind::InsufficientFunds:
                                   case ErrorKind::ConnectionError:
                                   case ErrorKind::ServerBusy:
                                     PurchaseErrorMessage(set.error);
                                     break;
                                   default:
                                     Toast::Show(platform::Localization::Get(msg::NAME_CHANGE_FAILED));
                                     break;
                                 }
                                 IsLoading_ = false;
                               });
      });
}

void BackendManager::Logout() {
  signIn_.SignOut();
  // An unset inventory differs from an empty one: PurchaseItem takes it as "not loaded" and asks
  // for it again.
  UserDic_.reset();
  UserInventory_.reset();
  UserName_.clear();
  gold_ = 0;
  silver_ = 0;
  EXP_ = 0;
  MyBests_.clear();
  WorldBests_.clear();
  if (RoomConnectorSlot().disconnect) RoomConnectorSlot().disconnect();
  client_.ForgetCredentials();
  Toast::Show(platform::Localization::Get(msg::SIGNED_OUT));
  // The events go out last so that listeners read the cleared values; the second is for those
  // showing WorldBests_, emptied above.
  EventBus::Broadcast(GameEvent::USER_UPDATED);
  EventBus::Broadcast(GameEvent::WORLD_BEST_LOADED);
}

void BackendManager::ConnectToRoomServer() {
  // Checked before the request, so no ticket is fetched that nobody could use.
  if (!RoomConnectorSlot().connect) {
    engine::Log::Error("Backend: no multiplayer client is connected to the backend manager");
    return;
  }
  // The room server takes the player's identity from the ticket alone, so none is made up here.
  client_.GetRoomTicket([this](const Result<platform::backend::RoomTicketInfo>& ticket) {
    if (!ticket.Ok()) {
      if (!platform::backend::LoggedByClient(ticket.error.kind)) {
        engine::Log::Error("Backend: no room ticket, so no room-server connection: " + ticket.error.message);
      }
      Toast::Show(platform::Localization::Get(msg::CONNECTION_POOR));
      SetIsLoading(false);  // whoever waits for the connection waits in vain
      return;
    }
    // The slot is read again because its functions may have been removed while the ticket was on
    // its way.
    const RoomConnector& connector = RoomConnectorSlot();
    if (connector.connect) connector.connect(ticket.value->ticket, ticket.value->displayName, options_.clientVersion);
  });
}

void BackendManager::AddFriend(const platform::multiplayer::Player&) {
  Toast::Show(platform::Localization::Get(msg::IN_PREPARATION));
}

void BackendManager::IncrementStage(std::int32_t) {
  // The argument plays no part; the step is always one up from Stage(). At stage 4 the local value
  // becomes 5, and then "5" is sent.
  const std::int32_t next = Stage() + 1;
  SetStage(next);
  client_.UpdateUserData({{"Stage", std::to_string(next)}}, {});
}

}  // namespace game
