#pragma once

#include <string_view>
#include <vector>

#include "game/screens/ranks/RankTierWindow.h"

namespace game {

// The score board: a rank list whose every row carries a tier by its position, with the
// crown for the top. The special unranked account is listed as unranked below the top 100.
class ScoreWindow : public RankTierWindow {
 public:
  struct Tier {
    screens::Medal medal;
    std::string_view name;
  };
  // 0 crown "신화"; 1-3 gold "전설"; 4-9 silver "최상급"; 10-29 bronze "상급"; 30-99 steel
  // "중급"; from 100 no medal, "등급외" for the unranked account and "초급" for anyone else.
  static Tier TierAt(int position, std::string_view playerId);

  void UpdateMoreScores(const std::vector<LeaderboardData>& newLeaderboards) override;

  static ScoreWindow* Build(engine::GameObject& canvas);
  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
