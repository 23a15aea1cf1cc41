#pragma once

#include <string>
#include <string_view>

#include "game/core/BackendRecords.h"

namespace engine {
class Engine;
class GameObject;
class Image;
}  // namespace engine

namespace game::screens {

// The leaderboard rows every ranking list shows, and how a row's cells are written. The rows
// are templates under assets/UI/Windows/Ranks/:
//   RankItem:  Image (medal), Rank, Name, Record
//   ScoreItem: the same with Tier between the rank and the name
struct RankRows {
  static constexpr std::string_view ITEM_TEMPLATE = "UI/Windows/Ranks/RankItem";
  static constexpr std::string_view SCORE_ITEM_TEMPLATE = "UI/Windows/Ranks/ScoreItem";
  // A new row of `templatePath` at the end of `container`; null, logged by the engine, for an
  // unknown template.
  static engine::GameObject* Add(engine::GameObject& container, std::string_view templatePath);
  // "Rank" = position + 1, "Name" = the display name exactly as written, "Record" = `record`.
  static void Fill(engine::GameObject& row, int position, const LeaderboardData& data, std::string record);
  // The text of the cell `cell`; nothing for a row without it.
  static void SetCell(engine::GameObject& row, std::string_view cell, std::string text);
  // The same with the text of localization `key`.
  static void LocalizeCell(engine::GameObject& row, std::string_view cell, std::string key);
  static engine::Image* MedalOf(engine::GameObject& row);
  // Takes every row of `container` off the screen at once; they are destroyed at the end of
  // the frame.
  static void Clear(engine::GameObject& container);
  // The rows still shown (not being cleared).
  static int Count(engine::GameObject& container);

  // A stage statistic's record in seconds, two decimals ("12.35").
  static std::string Seconds(float record);
  // The stored integer behind a record (a record is the stored value negated, divided by
  // 1000): a rating of 1000 reads "1000".
  static std::string StoredValue(float record);
  // What a list of `statName` shows in its record column: seconds for a stage statistic
  // ("stage<n>"), the stored value for any other ("rank", "exp").
  static std::string RecordText(std::string_view statName, float record);
};

}  // namespace game::screens
