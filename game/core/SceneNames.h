/*
 * Names the scenes as compile-time text and groups those in which a match is played.
 */
#pragma once

#include <array>
#include <string_view>

namespace game {

// The views point at string literals, so they stay valid for the whole run. The loading overlay
// refuses a name the engine does not have, so a scene renamed there must be renamed here too.
struct SceneNames {
  static constexpr std::string_view MAIN = "MainScene";
  static constexpr std::string_view LOBBY = "LobbyScene";
  static constexpr std::string_view ROOM = "RoomScene";
  static constexpr std::string_view RACING_NORMAL = "RacingNormalScene";
  static constexpr std::string_view SURVIVAL_NORMAL = "SurvivalNormalScene";
  static constexpr std::string_view RACING_RANK = "RacingRankScene";
  static constexpr std::string_view STORY_GAME = "StoryGameScene";
  static constexpr std::string_view TRAINING = "TrainingScene";
  static constexpr std::string_view TUTORIAL = "TutorialScene";

  // Scenes where a match is played; advertising treats them differently from menus.
  static constexpr std::array<std::string_view, 5> GAME_SCENES{STORY_GAME, TUTORIAL, RACING_NORMAL, RACING_RANK,
                                                               SURVIVAL_NORMAL};
};

}  // namespace game
