#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/base/Vector.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/BackendRecords.h"
#include "game/screens/ranks/Medals.h"
#include "platform/events/EventBus.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

class RankTierWindow;

// The page of one story stage on the main screen: its number and title, its story, the
// player's best time, the three best times in the world, how many players cleared it, and
// buttons to start it, open its leaderboard or go to training. It pages through the eight
// stages of the season shown by buttons or swipes, only to stages that are open.
//
// The stage it shows is the story selection (StorySelection), which the story and training
// stages and the backend manager's records of the selected stage read as well.
//
// The component sits on an always-active object "StoryWindow" so that it listens to the
// backend from its creation; the window itself is its child "Window", open or closed. Both
// are the template TEMPLATE; the stage's leaderboard window is made above it when it wakes.
class StoryWindow : public engine::Component {
 public:
  static constexpr std::string_view TEMPLATE = "UI/Windows/StoryWindow";
  static constexpr float SCROLL_TO_TOP_DELAY = 0.1f;  // seconds of game time, once the new story is laid out

  // Localization keys of the window's toasts.
  static constexpr std::string_view SIGNING_IN = "signing_in";
  static constexpr std::string_view IN_PREPARATION = "map_in_preparation";
  static constexpr std::string_view CLEAR_PREVIOUS_FIRST = "clear_previous_first";
  static constexpr std::string_view COMPLETE_PREVIOUS_FIRST = "complete_previous_first";
  static constexpr std::string_view CLEAR_COUNT_FAILED = "clear_count_failed";

  std::string StoryRankItemTemplate;                  // template path of one record row
  engine::Ref<engine::GameObject> Window;             // the window that opens and closes
  engine::Ref<engine::Text> Title;                    // "{0}. {1}": stage number and title
  engine::Ref<engine::ScrollRect> StoryScroll;        // the story; its content holds the text
  engine::Ref<engine::Text> ClearPlayersText;         // "clear_players": how many cleared the stage
  engine::Ref<engine::GameObject> MyBest, WorldBest;  // containers of the personal row and the world rows
  engine::Ref<engine::GameObject> LoadingText;        // while no world rows are known for the stage
  engine::Ref<engine::GameObject> MyBestText;         // when the player has no time on the stage
  engine::Ref<engine::GameObject> NeedClearText;      // when the previous stage is not cleared
  engine::Ref<RankTierWindow> StoryTierWindow;        // the stage's full leaderboard
  bool isLoadingScene = false;                        // the stage scene is loading: paging is ignored
  std::map<std::string, std::int32_t> clearPlayers;   // clear counts fetched, by statistic name

  // The selected stage number (1 without a selection) and its display code ("1-1").
  static std::int32_t mapCode();
  static void SetMapCode(std::int32_t code);
  static std::string mapDisplayCode();
  // The statistic of a stage: "stage{0}".
  static std::string StatName(std::int32_t code);
  // A stage may be played when the client is a beta version or the stages before it are
  // cleared (the backend's Stage + 1 reaches it). Without a backend only the first is open.
  static bool IsUnlocked(std::int32_t code);

  void Show(std::int32_t code);
  void Hide();
  void NextStage();
  void PrevStage();
  void StartGame();
  void GoTrainingScene();
  void ShowRankTierWindow();
  bool IsShown() const;

  // Finds the parts, wires their listeners and makes the leaderboard window.
  void Awake() override;
  void Update() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void Page(int step);  // +1 next, -1 previous, within the season
  void UpdatePage();
  void UpdateMyBest();
  void UpdateWorldBest();
  void UpdateRankItem(engine::GameObject& rankItem, const LeaderboardData& data);
  void UpdateClearPlayersText(const std::string& mapName);
  void UpdateNeedClearText();
  void UpdateLoadingText();
  engine::Routine UpdateScroll();
  void OnMyBestLoaded();
  void OnWorldBestLoaded();
  engine::GameObject* AddRankItem(engine::GameObject& container, const LeaderboardData& data, screens::Medal medal);

  screens::MedalSprites medals;
  platform::EventSubscription userUpdated_, myBestLoaded_, worldBestLoaded_;
};

}  // namespace game
