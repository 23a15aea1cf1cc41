#pragma once

#include <string_view>
#include <vector>

#include "game/screens/ranks/RankTierWindow.h"

namespace game {

// The score board: a rank list whose every row carries a tier by its position, with the
// crown for the top. The special unranked account is listed as unranked below the top 100.
// The window is the template TEMPLATE.
class ScoreWindow : public RankTierWindow {
 public:
  static constexpr std::string_view TEMPLATE = "UI/Windows/ScoreWindow";

  struct Tier {
    screens::Medal medal;
    std::string_view name;  // localization key
  };
  // 0 crown, "tier_mythic"; 1-3 gold, "tier_legend"; 4-9 silver, "tier_top"; 10-29 bronze,
  // "tier_high"; 30-99 steel, "tier_middle"; from 100 no medal, "tier_unranked" for the unranked
  // account and "tier_beginner" for anyone else.
  static Tier TierAt(int position, std::string_view playerId);

  void UpdateMoreScores(const std::vector<LeaderboardData>& newLeaderboards) override;

  // The window under `canvas`, built inactive; null (logged) when its template cannot be built.
  static ScoreWindow* Build(engine::GameObject& canvas);
  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
