// BackendManager: statistics, records and leaderboards.
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "game/backend/BackendFormulas.h"
#include "game/backend/BackendManager.h"
#include "game/backend/BackendMessages.h"
#include "game/core/GameEvent.h"
#include "game/core/UIHelper.h"
#include "platform/events/EventBus.h"
#include "platform/localization/Localization.h"
#include "platform/toast/Toast.h"

namespace game {

namespace msg = backend_messages;
using platform::EventBus;
using platform::Toast;
using platform::backend::ErrorKind;
using platform::backend::LeaderboardEntry;
using platform::backend::Result;

namespace {

using Rows = Result<std::vector<LeaderboardEntry>>;

// Reports stage times and experience and loads the leaderboards. A stage's statistic name comes
// from BackendFormulas::StageStatistic, and that same name is the key in MyBests_ and WorldBests_.
// After an accepted time, ReportScore starts a routine that reloads both, and each load that
// stores something broadcasts its event. The rank boards are handed straight to the caller and not
// kept, while Rank_ and EXP_ are filled from plain statistics.
LeaderboardData ToData(const LeaderboardEntry& entry) {
  return {entry.playerId, entry.displayName, static_cast<std::int32_t>(entry.position),
          BackendFormulas::DecodeRecord(entry.value)};
}

std::vector<LeaderboardData> ToData(const std::vector<LeaderboardEntry>& entries) {
  std::vector<LeaderboardData> rows;
  rows.reserve(entries.size());
  for (const LeaderboardEntry& entry : entries) rows.push_back(ToData(entry));
  return rows;
}

// Maps a failed report to a message key. A missing account and a missing sign-in share one text,
// and kinds not listed get the general one.
std::string_view RecordErrorMessage(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::AccountNotFound:
    case ErrorKind::NotSignedIn:
      return msg::RECORD_ACCOUNT_NOT_FOUND;
    case ErrorKind::NotAllowed:
      return msg::RECORD_NOT_ALLOWED;
    case ErrorKind::NameConflict:
      return msg::RECORD_NAME_CONFLICT;
    case ErrorKind::LimitExceeded:
      return msg::RECORD_LIMIT;
    case ErrorKind::Duplicate:
      return msg::RECORD_DUPLICATE;
    default:
      return msg::RECORD_UNKNOWN;
  }
}

}  // namespace

void BackendManager::ReportScore(std::int32_t mapCode, float timer) {
  // A beta client is stopped before anything is sent, so its times never enter the boards through
  // here.
  if (IsBetaVersion()) {
    Toast::Show(platform::Localization::Get(msg::BETA_NO_RECORDS));
    return;
  }
  client_.UpdateStatistics({{BackendFormulas::StageStatistic(mapCode), BackendFormulas::EncodeTime(timer)}},
                           [this, mapCode, timer](const Result<std::vector<platform::backend::StatisticInfo>>& result) {
                             if (!result.Ok()) {
                               Toast::Show(platform::Localization::Get(RecordErrorMessage(result.error.kind)));
                               return;
                             }
                             // This is still the record loaded before the report, since the
                             // refresh starts below. With 42.5 loaded, a time of 41.0 is a world
                             // record, while 43.0 or an equal 42.5 is a personal one; 0 stands for
                             // no record.
                             const float world = WorldBest();
                             Toast::Show(platform::Localization::Get(
                                 world == 0.0f || world > timer ? msg::WORLD_RECORD : msg::PERSONAL_RECORD));
                             engine_->Routines().Start(nullptr, "ReportScore", RefreshRecordsLater(alive_, mapCode));
                           });
}

engine::Routine BackendManager::RefreshRecordsLater(std::weak_ptr<bool> alive, std::int32_t mapCode) {
  // Real time: the clear screen stops game time.
  co_await engine::WaitForSecondsRealtime{1.0f};
  // No handle of this routine is kept, so nothing stops it when the manager goes away; this test
  // is what keeps the calls below off a dead object.
  if (alive.expired()) co_return;
  GetMyBest(mapCode);
  GetWorldBests(mapCode);
}

void BackendManager::GetMyBest(std::int32_t mapCode) {
  if (!IsLogin()) return;
  const std::string name = BackendFormulas::StageStatistic(mapCode);
  // One row around the player's own id is asked for. The name is captured so that the answer is
  // filed under the stage it was requested for, even if another has been selected since.
  client_.GetLeaderboardAroundPlayer(name, Id_, 1, [this, name](const Rows& result) {
    if (!result.Ok()) {
      Toast::Show(platform::Localization::Get(msg::LEADERBOARD_FAILED));
      return;
    }
    // No row for the player: the earlier entry is kept and no event goes out.
    if (result.value->empty()) return;
    MyBests_[name] = ToData(result.value->front());
    EventBus::Broadcast(GameEvent::MY_BEST_LOADED);
  });
}

void BackendManager::GetWorldBests(std::int32_t mapCode) {
  if (!IsLogin()) return;
  const std::string name = BackendFormulas::StageStatistic(mapCode);
  client_.GetLeaderboard(name, 0, 3, [this, name](const Rows& result) {
    if (!result.Ok()) {
      Toast::Show(platform::Localization::Get(msg::LEADERBOARD_FAILED));
      return;
    }
    // An empty board is stored and announced too, unlike in GetMyBest, so old rows do not linger.
    WorldBests_[name] = ToData(*result.value);
    EventBus::Broadcast(GameEvent::WORLD_BEST_LOADED);
  });
}

// Loads one page of 20 rows: a start of 40 asks for positions 40 to 59. The callback runs only on
// success, and neither a call made while busy nor a failed one reaches it.
void BackendManager::MoreScores(const std::string& name, std::int32_t start, LeaderboardCallback callback) {
  if (IsLoading_) return;
  IsLoading_ = true;
  client_.GetLeaderboard(name, start, 20, [this, callback](const Rows& result) {
    if (!result.Ok()) {
      Toast::Show(platform::Localization::Get(msg::LEADERBOARD_FAILED));
      IsLoading_ = false;
      return;
    }
    if (callback) callback(ToData(*result.value));
    IsLoading_ = false;
  });
}

void BackendManager::GetClearPlayers(const std::string& mapName, std::function<void(std::int32_t)> onSuccess,
                                     Callback onFailed) {
  if (!IsLogin()) return;
  client_.GetLeaderboardAroundPlayer(mapName, UIHelper::END_PLAYER_ID(), 1, [onSuccess, onFailed](const Rows& result) {
    if (!result.Ok()) {
      engine::Log::Debug(result.error.message);
      if (onFailed) onFailed();
      return;
    }
    // The count is the position held by the END_PLAYER_ID entry on the map's board: position 57 is
    // passed on as 57, and no row as 0.
    if (onSuccess) onSuccess(result.value->empty() ? 0 : static_cast<std::int32_t>(result.value->front().position));
  });
}

void BackendManager::GetStatistics(Callback onSuccess, Callback onFailed) {
  client_.GetStatistics({"rank", "exp"}, [this, onSuccess, onFailed](
                                             const Result<std::vector<platform::backend::StatisticInfo>>& result) {
    if (!result.Ok()) {
      if (onFailed) onFailed();
      return;
    }
    bool hasRank = false, hasExp = false;
    // The first pass only finds out which statistics exist, so that a missing one gets its default
    // instead of keeping an earlier value. An answer with just "exp" at 250 gives rank 1000 and
    // experience 250.
    for (const auto& statistic : *result.value) {
      hasRank = hasRank || statistic.name == "rank";
      hasExp = hasExp || statistic.name == "exp";
    }
    if (!hasRank) Rank_ = 1000;
    if (!hasExp) EXP_ = 0;
    for (const auto& statistic : *result.value) {
      if (statistic.name == "rank") Rank_ = static_cast<std::int32_t>(statistic.value);
      if (statistic.name == "exp") EXP_ = static_cast<std::int32_t>(statistic.value);
    }
    EventBus::Broadcast(GameEvent::USER_UPDATED);
    if (onSuccess) onSuccess();
  });
}

void BackendManager::UpdateEXP(std::int32_t exp) {
  client_.UpdateStatistics({{"exp", exp}}, [this](const Result<std::vector<platform::backend::StatisticInfo>>& result) {
    if (!result.Ok()) {
      Toast::Show(result.error.message);
      return;
    }
    for (const auto& statistic : *result.value) {
      // EXP_ takes the value the server returns, not the one sent, and no event is broadcast here.
      if (statistic.name == "exp") EXP_ = static_cast<std::int32_t>(statistic.value);
    }
  });
}

void BackendManager::GetMyRankLeaderboard(LeaderboardCallback onSuccess) {
  // Asks for the player's row alone. If there is none, the callback still runs, with an empty
  // list.
  client_.GetLeaderboardAroundPlayer("rank", Id_, 1, [onSuccess](const Rows& result) {
    if (!result.Ok()) {
      Toast::Show(platform::Localization::Get(msg::MY_RANK_FAILED));
      return;
    }
    if (onSuccess) onSuccess(ToData(*result.value));
  });
}

void BackendManager::GetTotalRankLeaderboard(std::int32_t position, LeaderboardCallback onSuccess) {
  // Ten rows from the given position on, so a caller pages by raising position in steps of 10.
  client_.GetLeaderboard("rank", position, 10, [onSuccess](const Rows& result) {
    if (!result.Ok()) {
      Toast::Show(platform::Localization::Get(msg::TOTAL_RANK_FAILED));
      return;
    }
    if (onSuccess) onSuccess(ToData(*result.value));
  });
}

void BackendManager::GetWorldMultiRank(LeaderboardCallback datas, Callback onFailed) {
  if (!IsLogin()) return;
  client_.GetLeaderboard("rank", 0, 3, [datas, onFailed](const Rows& result) {
    if (!result.Ok()) {
      // No toast here, unlike in the rank queries above; the caller learns of the failure through
      // onFailed. Without a sign-in neither callback runs.
      if (onFailed) onFailed();
      return;
    }
    if (datas) datas(ToData(*result.value));
  });
}

void BackendManager::GetMyMultiRank(LeaderboardCallback datas, Callback onFailed) {
  if (!IsLogin()) return;
  // Five rows around the player's id, so the player's own row need not be the first.
  client_.GetLeaderboardAroundPlayer("rank", Id_, 5, [datas, onFailed](const Rows& result) {
    if (!result.Ok()) {
      if (onFailed) onFailed();
      return;
    }
    if (datas) datas(ToData(*result.value));
  });
}

}  // namespace game
