#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "game/core/IBackendManager.h"
#include "platform/backend/BackendClient.h"
#include "platform/signin/DeviceSignIn.h"

namespace engine {
class Engine;
}

namespace game {

// The game's cached view of the player's backend account, and every backend operation the
// scenes call. HTTP runs on the backend client's worker thread; every answer comes back
// through Engine::Post, so callbacks, toasts and events happen on the main thread in a
// later frame. Created by the bootstrap through Managers::SetServiceFactories.
class BackendManager final : public IBackendManager {
 public:
  struct Options {
    std::string serverUrl;                             // empty: BackendClient::DefaultUrl()
    std::string clientVersion = NINJA_CLIENT_VERSION;  // the application's version string
    std::filesystem::path identityFile;                // empty: DeviceIdentity::DefaultFile()
    double deadlineSeconds = 0.0;  // per backend call, the whole answer included; 0: the client's default
    // While the backend cannot be reached, sign-in is retried quietly after this much real
    // time, doubled after every failed retry up to the maximum. Seconds.
    float retryDelaySeconds = 2.0f;
    float maxRetryDelaySeconds = 60.0f;
  };

  // The multiplayer client, which lives in another library: ConnectToRoomServer hands it a
  // fresh room ticket from the backend, the display name the ticket names and the game
  // version; Logout disconnects it.
  struct RoomConnector {
    std::function<void(const std::string& ticket, const std::string& nickname, const std::string& gameVersion)> connect;
    std::function<void()> disconnect;
  };
  static void SetRoomConnector(RoomConnector connector);
  // The stage selected in the story window (1 to 16); stage 1 until the window says.
  static void SetSelectedStage(std::function<std::int32_t()> selected);
  static std::int32_t SelectedStage();

  // The constructing thread's engine (Engine::Current()) receives the answers.
  BackendManager();
  explicit BackendManager(Options options);
  ~BackendManager() override;

  ManagerStatus status() const override { return status_; }
  void Startup() override;

  // Cached state.
  std::int32_t EXP() const override { return EXP_; }
  std::int32_t Gold() const override { return gold_; }
  bool IsLogin() const override { return !UserName_.empty(); }
  std::int32_t Level() const override;
  float MyBest() const override;
  bool NoAd() const override;
  std::int32_t Rank() const override { return Rank_; }
  std::int32_t Silver() const override { return silver_; }
  std::int32_t Stage() const override;
  void SetStage(std::int32_t stage) override;
  bool IsTester() const override;
  bool IsBetaVersion() const override { return serverVersion_ < clientVersion_; }
  std::vector<std::string> Characters() const override;
  std::vector<std::string> Traps() const override;
  std::vector<std::string> Weapons() const override;
  float WorldBest() const override;
  const std::map<std::string, LeaderboardData>& MyBests() const override { return MyBests_; }
  const std::map<std::string, std::vector<LeaderboardData>>& WorldBests() const override { return WorldBests_; }
  bool IsLoading() const override { return IsLoading_; }
  void SetIsLoading(bool loading) override { IsLoading_ = loading; }
  const std::string& UserName() const override { return UserName_; }
  const std::string& Id() const override { return Id_; }

  // Account.
  void AddFriend(const platform::multiplayer::Player& player) override;
  void ChangeNickName(const std::string& newName, std::int32_t price, Callback onSuccess) override;
  void IncrementStage(std::int32_t mapCode) override;
  // Asks the backend for a room ticket, then connects through the room connector. A refused or
  // failed request is logged and toasted (backend_messages::CONNECTION_POOR), and nothing connects.
  void ConnectToRoomServer() override;
  void CreateUser(const std::string& name, Callback action) override;
  // Signs in with the device identity (busy while the sign-in service answers). When the
  // server cannot be reached the player is told (backend_messages::CONNECTION_POOR) and sign-in is retried
  // quietly with a growing delay, without the busy flag, until it gets through; a Login()
  // meanwhile (the sign-in button) tries again at once.
  void Login() override;
  void PCLogin(const std::string& id, Callback onSuccess) override;
  void Logout() override;
  void CheckDeviceId(std::function<void(bool)> callback) override;

  // Currencies and goods.
  void ExchangeGold(Callback onSuccess, Callback onError) override;
  void GetStoreItems(const std::string& storeId, StoreCallback onSuccess, Callback onFailed) override;
  void PurchaseItem(const std::string& storeId, const StoreItem& product, Callback onSuccess,
                    Callback onError) override;
  void UpdateGold(std::int32_t amount, Callback onSuccess, Callback onFailed) override;
  // Not dropped while busy: silver changes wait in a queue and are sent one after another.
  void UpdateSilver(std::int32_t amount, Callback onSuccess, Callback onFailed) override;
  void ReceiveItem(const std::string& id, Callback onSuccess) override;

  // Match results: each claims, at /v1/matches/claim, what the backend paid from the room
  // server's settlement; the answer's balance and rating replace the cached ones. A refused
  // claim is logged and runs onFailed; the dodge claims toast the penalty on success.
  void UpdateSilver(const MatchId& match, std::int32_t amount, Callback onSuccess, Callback onFailed) override;
  void UpdateRank(const MatchId& match, std::int32_t newRank, Callback onSuccess, Callback onFailed) override;
  void DodgeSilverPenalty(const MatchId& match) override;
  void DodgeRankPanalty(const MatchId& match) override;

  // Records and leaderboards.
  void GetMyRankLeaderboard(LeaderboardCallback onSuccess) override;
  void GetMyBest(std::int32_t mapCode) override;
  void GetWorldBests(std::int32_t mapCode) override;
  void GetStatistics(Callback onSuccess, Callback onFailed) override;
  void GetTotalRankLeaderboard(std::int32_t position, LeaderboardCallback onSuccess) override;
  void MoreScores(const std::string& name, std::int32_t start, LeaderboardCallback callback) override;
  void GetClearPlayers(const std::string& mapName, std::function<void(std::int32_t)> onSuccess,
                       Callback onFailed) override;
  void ReportScore(std::int32_t mapCode, float timer) override;
  // Adds on the server (an increment), so experience is never overwritten by a client
  // whose statistics have not loaded.
  void UpdateEXP(std::int32_t exp) override;
  void GetWorldMultiRank(LeaderboardCallback datas, Callback onFailed) override;
  void GetMyMultiRank(LeaderboardCallback datas, Callback onFailed) override;

  // The cached user data and inventory (nullopt until loaded), for the screens that show them.
  const std::optional<std::map<std::string, std::string>>& UserDic() const { return UserDic_; }
  const std::optional<std::vector<std::string>>& UserInventory() const { return UserInventory_; }
  float ServerVersion() const { return serverVersion_; }
  float ClientVersion() const { return clientVersion_; }

 private:
  struct SilverChange {
    std::int32_t amount;
    Callback onSuccess, onFailed;
  };

  // One attempt of the device sign-in. A quiet one (a retry the player did not ask for) shows
  // no toast when the server cannot be reached and leaves IsLoading alone.
  void SignIn(bool quiet);
  void OnServerUnreachable(bool quiet);
  void StopSignInRetry();
  engine::Routine RetrySignInLater(std::weak_ptr<bool> alive, float seconds);
  void OnLoginSuccess(const platform::backend::SignInInfo& loginResult);
  void OnLoginFailed(const platform::backend::BackendError& error);
  void GetUserData();
  void UpdateDeviceId();
  void GetUserInventory();
  void SetProperty(const std::string& key, const std::string& value);
  void PurchaseErrorMessage(const platform::backend::BackendError& error);
  void SetGold(std::int64_t gold);
  void SetSilver(std::int64_t silver);
  void SendNextSilverChange();
  void ClaimMatch(const MatchId& match, platform::backend::ClaimKind kind, std::int64_t value,
                  std::function<void(const platform::backend::MatchClaimAnswer&)> onSuccess, Callback onFailed);
  std::vector<std::string> OwnedList(const std::string_view* table, std::size_t size) const;
  engine::Routine RefreshRecordsLater(std::weak_ptr<bool> alive, std::int32_t mapCode);

  Options options_;
  engine::Engine* engine_;
  platform::backend::BackendClient client_;
  platform::signin::DeviceSignIn signIn_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  float serverVersion_ = 0.0f;
  float clientVersion_ = 0.0f;
  std::optional<std::map<std::string, std::string>> UserDic_;
  std::optional<std::vector<std::string>> UserInventory_;
  ManagerStatus status_ = ManagerStatus::Shutdown;
  std::string UserName_;
  std::string Id_;
  std::int32_t gold_ = 0, silver_ = 0;
  std::int32_t Rank_ = 0;
  std::int32_t EXP_ = 0;
  std::map<std::string, LeaderboardData> MyBests_;
  std::map<std::string, std::vector<LeaderboardData>> WorldBests_;
  bool IsLoading_ = false;
  bool signingIn_ = false;             // between the device sign-in's start and the backend's answer
  float retryDelay_ = 0.0f;            // real seconds before the next quiet retry; 0: none yet
  engine::RoutineId signInRetry_ = 0;  // the retry waiting, or 0

  std::deque<SilverChange> silverQueue_;
  bool silverInFlight_ = false;
};

}  // namespace game
