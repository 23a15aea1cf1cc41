/*
 * Creates, fills, counts and clears the rows of a ranking list, and formats the records they show.
 * Cells are found by child name on each write, so the row templates and these methods have to
 * agree on the names "Rank", "Name", "Record" and "Image". A cell that is absent or lacks its
 * component is skipped, which lets different row templates share the same code.
 */
#include "game/screens/ranks/RankRows.h"

#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/UIHelper.h"
#include "game/single_player/StoryTimerText.h"

namespace game::screens {

engine::GameObject* RankRows::Add(engine::GameObject& container, std::string_view templatePath) {
  engine::GameObject* row = container.GetEngine().Instantiate(templatePath);
  if (row != nullptr) row->transform().SetParent(&container.transform(), false);
  return row;
}

void RankRows::Fill(engine::GameObject& row, int position, const LeaderboardData& data, std::string record) {
  SetCell(row, "Rank", std::to_string(position + 1));
  if (engine::Transform* name = row.transform().Find("Name")) {
    if (auto* text = name->gameObject().GetComponent<engine::Text>()) text->SetLiteral(data.DisplayName);
  }
  SetCell(row, "Record", std::move(record));
}

void RankRows::SetCell(engine::GameObject& row, std::string_view cell, std::string text) {
  engine::Transform* found = row.transform().Find(cell);
  auto* label = found != nullptr ? found->gameObject().GetComponent<engine::Text>() : nullptr;
  if (label != nullptr) label->text = std::move(text);
}

void RankRows::LocalizeCell(engine::GameObject& row, std::string_view cell, std::string key) {
  engine::Transform* found = row.transform().Find(cell);
  auto* label = found != nullptr ? found->gameObject().GetComponent<engine::Text>() : nullptr;
  if (label != nullptr) UIHelper::Localize(*label, std::move(key));
}

engine::Image* RankRows::MedalOf(engine::GameObject& row) {
  engine::Transform* found = row.transform().Find("Image");
  return found != nullptr ? found->gameObject().GetComponent<engine::Image>() : nullptr;
}

void RankRows::Clear(engine::GameObject& container) {
  // removeAllChildren leaves the rows in place until the frame ends, so they are switched off
  // first. Otherwise the old rows would still be seen, and counted by Count, beside new ones added
  // in the same frame.
  for (engine::Transform* child : container.transform().Children()) child->gameObject().SetActive(false);
  UIHelper::removeAllChildren(container);
}

int RankRows::Count(engine::GameObject& container) {
  int shown = 0;
  for (engine::Transform* child : container.transform().Children()) shown += child->gameObject().ActiveSelf() ? 1 : 0;
  return shown;
}

std::string RankRows::Seconds(float record) { return StoryTimerText::TwoDecimals(record); }

std::string RankRows::StoredValue(float record) {
  // lround has no meaningful result for infinity or NaN, so such a record reads "0".
  if (!std::isfinite(record)) return "0";
  // A record of -1.5 gives -1.5 * -1000 = 1500. Rounding, not truncating, absorbs the small error
  // a float carries after the division by 1000.
  return std::to_string(std::lround(static_cast<double>(record) * -1000.0));
}

std::string RankRows::RecordText(std::string_view statName, float record) {
  // Only the prefix decides: "stage3" is written in seconds, while "rank" with a record of -1.0
  // reads "1000".
  return statName.starts_with("stage") ? Seconds(record) : StoredValue(record);
}

}  // namespace game::screens
