#pragma once

#include <string>
#include <string_view>

namespace game {

// Paths of loadable resources, relative to the resource root and without file extension.
struct ResourcePaths {
  // displayCode is a story map's "{season}-{stage}" code, e.g. "1-1" -> "Story/Map1-1".
  static std::string StoryMap(std::string_view displayCode);
  // modeName is "Racing" or "Survival": ("Racing", 3) -> "Multi/Racing/RacingMap3".
  static std::string MultiMap(std::string_view modeName, int mapNumber);
  static constexpr std::string_view ROOM_MAP = "Multi/Room";

  static constexpr std::string_view NINJA = "Ninja";
  static constexpr std::string_view WEAPON = "Weapon";
  static constexpr std::string_view ROPE = "Rope";

  static std::string Trap(std::string_view trapId);  // "Traps/" + id
  static constexpr std::string_view GAS = "Traps/Gas";
  static constexpr std::string_view ENEMY_FIRE = "Enemies/Fire";
  static constexpr std::string_view ENEMY_DROPPED_STONE = "Enemies/DroppedStone";

  // Item icons, including the "GD" and "SV" currency icons.
  static std::string Sprite(std::string_view itemId);  // "Sprites/" + id
  static constexpr std::string_view KUNAI_SPRITE = "Sprites/Kunai";
  static constexpr std::string_view LIGHT_SPRITE = "Sprites/Light";
  static constexpr std::string_view LIGHT_OFF_SPRITE = "Sprites/LightOff";
  static constexpr std::string_view ASSISTANT_WEAPON_SPRITE = "Sprites/BlueRose";

  static std::string CharacterAnimation(std::string_view skin);  // "Animations/Characters/<skin>/<skin>"
  static std::string ShopAnimation(std::string_view skin);       // "Animations/Shop/<skin>/<skin>_Shop"
  static std::string Background(std::string_view displayCode);   // "Backgrounds/Map" + code
};

// Story maps are numbered 1..COUNT: code = (season - 1) * STAGES_PER_SEASON + stage.
// Invalid input never fails hard: FromSeasonStage returns INVALID, Season and Stage return 0
// and DisplayCode returns an empty string, so callers can test the result.
struct StoryMapCode {
  static constexpr int SEASONS = 2;
  static constexpr int STAGES_PER_SEASON = 8;
  static constexpr int COUNT = SEASONS * STAGES_PER_SEASON;
  static constexpr int INVALID = 0;

  static constexpr bool IsValid(int mapCode) { return mapCode >= 1 && mapCode <= COUNT; }

  static constexpr int FromSeasonStage(int season, int stage) {
    if (season < 1 || season > SEASONS || stage < 1 || stage > STAGES_PER_SEASON) return INVALID;
    return (season - 1) * STAGES_PER_SEASON + stage;
  }
  static constexpr int Season(int mapCode) { return IsValid(mapCode) ? (mapCode - 1) / STAGES_PER_SEASON + 1 : 0; }
  static constexpr int Stage(int mapCode) { return IsValid(mapCode) ? (mapCode - 1) % STAGES_PER_SEASON + 1 : 0; }

  // "{season}-{stage}", e.g. 9 -> "2-1".
  static std::string DisplayCode(int mapCode);
};

}  // namespace game
