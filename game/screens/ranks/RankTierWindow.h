#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Vector.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/BackendRecords.h"
#include "game/screens/ranks/Medals.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}  // namespace engine

namespace game {

// One leaderboard as a scrolling list that loads 20 rows at a time as the player scrolls
// to its end, with medals for the first ten places. Opened for a stage's statistic by the
// story window and for the rating ("rank") by the main screen. The rows kept are those
// shown so far; a page of fewer than 20 rows ends the paging. The window is the template
// TEMPLATE (the board of assets/UI/Windows/Ranks/Board with the rows' column names); it finds
// its parts when it first opens.
class RankTierWindow : public engine::Component {
 public:
  static constexpr std::string_view TEMPLATE = "UI/Windows/RankTierWindow";
  static constexpr int PAGE_ROWS = 20;
  static constexpr std::string_view SIGN_IN_REQUIRED = "rank_sign_in_required";  // localization key

  std::string ItemTemplate;                   // template path of one row
  engine::Ref<engine::GameObject> Content;    // the rows' container (the scroll view's content); null until it opens
  std::string statName;                       // the statistic shown
  std::vector<LeaderboardData> leaderboards;  // the rows shown so far, the sentinel left out
  bool isLeaderboardEnd = false;              // a short page came: ask for no more

  // Restarts the list on statistic `name` from the top; the window opens with the first page.
  void Show(std::string name);
  void Hide();
  // Bound to the list's scroll position (y = 0 at the bottom): at the end, the next page.
  void OnScrollChanged(engine::Vec2 scroll);
  void GoCommunity(const std::string& url);
  bool IsShown() const;

  // Adds the rows of a page in order, skipping the sentinel's.
  virtual void UpdateMoreScores(const std::vector<LeaderboardData>& newLeaderboards);

  // The window under `canvas`, built inactive: title, the list, a community button and the
  // close button. Null (logged) when its template cannot be built.
  static RankTierWindow* Build(engine::GameObject& canvas);
  // Finds the list and wires the list's scrolling and the buttons.
  void Awake() override;
  static void Register(engine::ComponentRegistry& registry);

 protected:
  // Appends the row: position, medal, name and record; returns it (null without a template).
  engine::GameObject* AddRow(int position, const LeaderboardData& data, screens::Medal medal, std::string record);

  screens::MedalSprites medals;

 private:
  void RequestPage(int start, bool opening);

  int request_ = 0;  // numbers the page requests; an answer to an older one is dropped
};

}  // namespace game
