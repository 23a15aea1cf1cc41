#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/core/IAdManager.h"
#include "game/core/IBackendManager.h"

namespace game::testing {

// One claim of a match result the code under test made: which match, what, and the value
// (silver amount or new rating; 0 for a desertion).
struct MatchClaim {
  // Silver and Rank come with a figure from the caller; the two Dodge kinds come from penalty
  // calls that carry none.
  enum class Kind { Silver, Rank, DodgeSilver, DodgeRank };
  std::string match;
  Kind kind = Kind::Silver;
  std::int32_t value = 0;
  // Compares match, kind and value, so a test can hold the recorded list against the claims it
  // expects.
  bool operator==(const MatchClaim&) const = default;
};

// An account manager that holds nothing and does nothing: every reading is that of a
// signed-out player with nothing loaded, every call is dropped. A test's stand-in derives from
// it and overrides what the code under test asks for.
class NullBackendManager : public IBackendManager {
 public:
  ManagerStatus status() const override { return status_; }
  void Startup() override { status_ = ManagerStatus::Started; }

  std::int32_t EXP() const override { return 0; }
  std::int32_t Gold() const override { return 0; }
  bool IsLogin() const override { return false; }
  std::int32_t Level() const override { return 1; }
  float MyBest() const override { return 0.0f; }
  // The one flag here that reads true; a test for code that branches on it has to override it to
  // reach the other side.
  bool NoAd() const override { return true; }
  std::int32_t Rank() const override { return 0; }
  std::int32_t Silver() const override { return 0; }
  std::int32_t Stage() const override { return 0; }
  // Setters are dropped too: after SetStage(5), Stage() still answers 0.
  void SetStage(std::int32_t) override {}
  bool IsTester() const override { return false; }
  bool IsBetaVersion() const override { return false; }
  std::vector<std::string> Characters() const override { return {}; }
  std::vector<std::string> Traps() const override { return {}; }
  std::vector<std::string> Weapons() const override { return {}; }
  float WorldBest() const override { return 0.0f; }
  // This getter and the others that return references need a member to refer to; a temporary would
  // be gone before the caller could read it.
  const std::map<std::string, LeaderboardData>& MyBests() const override { return myBests_; }
  const std::map<std::string, std::vector<LeaderboardData>>& WorldBests() const override { return worldBests_; }
  bool IsLoading() const override { return false; }
  void SetIsLoading(bool) override {}
  const std::string& UserName() const override { return empty_; }
  const std::string& Id() const override { return empty_; }

  void AddFriend(const platform::multiplayer::Player&) override {}
  void ChangeNickName(const std::string&, std::int32_t, Callback) override {}
  void IncrementStage(std::int32_t) override {}
  void ConnectToRoomServer() override {}
  void CreateUser(const std::string&, Callback) override {}
  void Login() override {}
  void PCLogin(const std::string&, Callback) override {}
  void Logout() override {}
  void CheckDeviceId(std::function<void(bool)>) override {}
  void ExchangeGold(Callback, Callback) override {}
  void GetStoreItems(const std::string&, StoreCallback, Callback) override {}
  void PurchaseItem(const std::string&, const StoreItem&, Callback, Callback) override {}
  void UpdateGold(std::int32_t, Callback, Callback) override {}
  // This overload names no match, so it is neither recorded nor answered, unlike the one below
  // that takes a MatchId.
  void UpdateSilver(std::int32_t, Callback, Callback) override {}
  void ReceiveItem(const std::string&, Callback) override {}
  // Match claims are recorded (Claims()); a silver or rating claim reports success at once.
  void UpdateSilver(const MatchId& match, std::int32_t amount, Callback onSuccess, Callback) override {
    // Recorded before the callback runs, so a callback that makes a further claim finds this one
    // already in the list. A claim of 30 silver for match "m1" becomes {"m1", Silver, 30}.
    claims_.push_back({match.value, MatchClaim::Kind::Silver, amount});
    // The caller may pass no callback, and calling an empty one would fail.
    if (onSuccess) onSuccess();
  }
  void UpdateRank(const MatchId& match, std::int32_t newRank, Callback onSuccess, Callback) override {
    // The value kept is the new rating itself, not the change to it.
    claims_.push_back({match.value, MatchClaim::Kind::Rank, newRank});
    if (onSuccess) onSuccess();
  }
  // There is no callback to answer, so the recorded claim is the only effect.
  void DodgeSilverPenalty(const MatchId& match) override {
    claims_.push_back({match.value, MatchClaim::Kind::DodgeSilver, 0});
  }
  void DodgeRankPanalty(const MatchId& match) override {
    claims_.push_back({match.value, MatchClaim::Kind::DodgeRank, 0});
  }
  void GetMyRankLeaderboard(LeaderboardCallback) override {}
  void GetMyBest(std::int32_t) override {}
  void GetWorldBests(std::int32_t) override {}
  void GetStatistics(Callback, Callback) override {}
  void GetTotalRankLeaderboard(std::int32_t, LeaderboardCallback) override {}
  void MoreScores(const std::string&, std::int32_t, LeaderboardCallback) override {}
  void GetClearPlayers(const std::string&, std::function<void(std::int32_t)>, Callback) override {}
  void ReportScore(std::int32_t, float) override {}
  void UpdateEXP(std::int32_t) override {}
  void GetWorldMultiRank(LeaderboardCallback, Callback) override {}
  void GetMyMultiRank(LeaderboardCallback, Callback) override {}

  // The match claims made so far, in order.
  const std::vector<MatchClaim>& Claims() const { return claims_; }

 protected:
  ManagerStatus status_ = ManagerStatus::Shutdown;

 private:
  std::vector<MatchClaim> claims_;
  std::map<std::string, LeaderboardData> myBests_;
  std::map<std::string, std::vector<LeaderboardData>> worldBests_;
  // Backs both UserName() and Id().
  std::string empty_;
};

// An advertising manager that shows nothing.
class NullAdManager : public IAdManager {
 public:
  ManagerStatus status() const override { return status_; }
  void Startup() override { status_ = ManagerStatus::Started; }
  void ShowBanner() override {}
  void HideBanner() override {}
  void ShowInterstitial() override {}
  void ShowReward() override {}

 protected:
  ManagerStatus status_ = ManagerStatus::Shutdown;
};

}  // namespace game::testing
