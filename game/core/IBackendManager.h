#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/core/BackendRecords.h"
#include "game/core/ManagerStatus.h"

namespace platform::multiplayer {
class Player;  // a member of a room, from the multiplayer client
}

namespace game {

// A match as the room server announced it at the start; the backend's record of it says what
// it pays.
struct MatchId {
  std::string value;
};

// The account and backend manager, as every scene reaches it (Managers::Instance()->Backend).
// All calls are asynchronous: answers arrive on the main thread in a later frame and are
// reported through the callbacks. A callback marked optional may be empty.
class IBackendManager : public IGameManager {
 public:
  using Callback = std::function<void()>;
  using LeaderboardCallback = std::function<void(const std::vector<LeaderboardData>&)>;
  using StoreCallback = std::function<void(const std::vector<StoreItem>&)>;

  // Cached state.
  virtual std::int32_t EXP() const = 0;
  virtual std::int32_t Gold() const = 0;
  virtual bool IsLogin() const = 0;        // UserName is not empty
  virtual std::int32_t Level() const = 0;  // derived from EXP
  virtual float MyBest() const = 0;        // seconds on the selected stage, 0 when unknown
  virtual bool NoAd() const = 0;           // inventory not loaded, or holds "remove_ads"
  virtual std::int32_t Rank() const = 0;
  virtual std::int32_t Silver() const = 0;
  virtual std::int32_t Stage() const = 0;         // stages cleared; 0 when user data is not loaded
  virtual void SetStage(std::int32_t stage) = 0;  // local copy only; broadcasts USER_UPDATED
  virtual bool IsTester() const = 0;
  virtual bool IsBetaVersion() const = 0;                   // server version < client version
  virtual std::vector<std::string> Characters() const = 0;  // owned skins, default included
  virtual std::vector<std::string> Traps() const = 0;
  virtual std::vector<std::string> Weapons() const = 0;
  virtual float WorldBest() const = 0;  // seconds: first world entry of the selected stage, or 0
  virtual const std::map<std::string, LeaderboardData>& MyBests() const = 0;
  virtual const std::map<std::string, std::vector<LeaderboardData>>& WorldBests() const = 0;
  virtual bool IsLoading() const = 0;  // the busy flag
  virtual void SetIsLoading(bool loading) = 0;
  virtual const std::string& UserName() const = 0;
  virtual const std::string& Id() const = 0;

  // Account.
  virtual void AddFriend(const platform::multiplayer::Player& player) = 0;
  virtual void ChangeNickName(const std::string& newName, std::int32_t price, Callback onSuccess) = 0;
  virtual void IncrementStage(std::int32_t mapCode) = 0;
  virtual void ConnectToRoomServer() = 0;
  virtual void CreateUser(const std::string& name, Callback action) = 0;
  virtual void Login() = 0;
  virtual void PCLogin(const std::string& id, Callback onSuccess /* optional */) = 0;
  virtual void Logout() = 0;
  virtual void CheckDeviceId(std::function<void(bool)> callback /* optional */) = 0;

  // Currencies and goods.
  virtual void ExchangeGold(Callback onSuccess, Callback onError) = 0;
  virtual void GetStoreItems(const std::string& storeId, StoreCallback onSuccess, Callback onFailed /* optional */) = 0;
  virtual void PurchaseItem(const std::string& storeId, const StoreItem& product, Callback onSuccess,
                            Callback onError) = 0;
  virtual void UpdateGold(std::int32_t amount, Callback onSuccess /* optional */, Callback onFailed /* optional */) = 0;
  virtual void UpdateSilver(std::int32_t amount, Callback onSuccess /* optional */,
                            Callback onFailed /* optional */) = 0;
  virtual void ReceiveItem(const std::string& id, Callback onSuccess) = 0;

  // Match results, each naming its match: the backend pays what its record of the match says
  // is due (and pays it even when the client never asks); a claim of anything else fails.
  virtual void UpdateSilver(const MatchId& match, std::int32_t amount, Callback onSuccess /* optional */,
                            Callback onFailed /* optional */) = 0;
  virtual void UpdateRank(const MatchId& match, std::int32_t newRank, Callback onSuccess /* optional */,
                          Callback onFailed /* optional */) = 0;
  virtual void DodgeSilverPenalty(const MatchId& match) = 0;
  virtual void DodgeRankPanalty(const MatchId& match) = 0;

  // Records and leaderboards.
  virtual void GetMyRankLeaderboard(LeaderboardCallback onSuccess) = 0;
  virtual void GetMyBest(std::int32_t mapCode) = 0;
  virtual void GetWorldBests(std::int32_t mapCode) = 0;
  virtual void GetStatistics(Callback onSuccess /* optional */, Callback onFailed /* optional */) = 0;
  virtual void GetTotalRankLeaderboard(std::int32_t position, LeaderboardCallback onSuccess) = 0;
  virtual void MoreScores(const std::string& name, std::int32_t start, LeaderboardCallback callback) = 0;
  virtual void GetClearPlayers(const std::string& mapName, std::function<void(std::int32_t)> onSuccess,
                               Callback onFailed) = 0;
  virtual void ReportScore(std::int32_t mapCode, float timer) = 0;
  virtual void UpdateEXP(std::int32_t exp) = 0;
  virtual void GetWorldMultiRank(LeaderboardCallback datas, Callback onFailed /* optional */) = 0;
  virtual void GetMyMultiRank(LeaderboardCallback datas, Callback onFailed /* optional */) = 0;
};

}  // namespace game
