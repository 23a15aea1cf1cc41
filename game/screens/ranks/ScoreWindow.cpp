/*
 * Makes the score board out of the rank list by replacing one step. Opening, paging and scrolling
 * stay with RankTierWindow, whose page callback reaches the override of UpdateMoreScores here.
 * Each entry gets a tier from TierAt: its medal goes to AddRow and its name key into the row's
 * "Tier" cell.
 */
#include "game/screens/ranks/ScoreWindow.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/core/Deployment.h"
#include "game/core/UIHelper.h"
#include "game/screens/common/WindowTemplate.h"
#include "game/screens/ranks/RankRows.h"

namespace game {

using screens::Medal;
using screens::RankRows;

ScoreWindow::Tier ScoreWindow::TierAt(int position, std::string_view playerId) {
  // The order of the tests matters, as each relies on those above having failed: position 4 fails
  // "<= 3" and so becomes silver.
  if (position == 0) return {Medal::Crown, "tier_mythic"};
  if (position <= 3) return {Medal::Gold, "tier_legend"};
  if (position <= 9) return {Medal::Silver, "tier_top"};
  if (position <= 29) return {Medal::Bronze, "tier_high"};
  if (position <= 99) return {Medal::Steel, "tier_middle"};
  const std::string& unranked = Deployment::Values().unrankedPlayerId;
  // The check for empty keeps an entry with an empty id from matching when no unranked account is
  // configured.
  if (!unranked.empty() && playerId == unranked) return {Medal::None, "tier_unranked"};
  return {Medal::None, "tier_beginner"};
}

void ScoreWindow::UpdateMoreScores(const std::vector<LeaderboardData>& newLeaderboards) {
  for (const LeaderboardData& data : newLeaderboards) {
    if (UIHelper::IsEndData(data.Id)) continue;
    const int position = static_cast<int>(leaderboards.size());
    leaderboards.push_back(data);
    const Tier tier = TierAt(position, data.Id);
    engine::GameObject* row = AddRow(position, data, tier.medal, RankRows::RecordText(statName, data.Record));
    // Without a row there is no cell to write, but the entry stays in leaderboards, so later
    // positions are unaffected.
    if (row != nullptr) RankRows::LocalizeCell(*row, "Tier", std::string(tier.name));
  }
}

ScoreWindow* ScoreWindow::Build(engine::GameObject& canvas) {
  // A static method is not overridden: the base's Build would create a RankTierWindow from its own
  // template, so this class names its type and TEMPLATE itself.
  return screens::InstantiateWindow<ScoreWindow>(canvas, TEMPLATE);
}

void ScoreWindow::Register(engine::ComponentRegistry& registry) {
  registry.Register<ScoreWindow>("ScoreWindow", [](engine::FieldList<ScoreWindow>& fields) {
    fields.Add("ItemTemplate", &ScoreWindow::ItemTemplate)
        .Add("statName", &ScoreWindow::statName)
        .Add("isLeaderboardEnd", &ScoreWindow::isLeaderboardEnd);
  });
}

}  // namespace game
