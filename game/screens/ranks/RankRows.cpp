#include "game/screens/ranks/RankRows.h"

#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/core/UIHelper.h"
#include "game/screens/common/WindowStyle.h"
#include "game/single_player/StoryTimerText.h"

namespace game::screens {
namespace {

using engine::ui::Place;

engine::Text* Cell(engine::GameObject& row, std::string name, const Place& place, int fontSize, engine::Color color,
                   engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
  engine::Text* text = engine::ui::CreateText(row, std::move(name), place, "", fontSize, color, alignment);
  text->raycastTarget = false;
  return text;
}

// Columns from the row's left edge (x of each cell's centre) and its right edge (the record).
engine::GameObject* BuildRow(engine::Engine& engine, std::string name, bool withTier) {
  engine::GameObject* root = engine.CreateObject(std::move(name));
  auto* rect = root->AddComponent<engine::RectTransform>();
  rect->Place({0.5f, 0.5f}, {}, {RankRows::WIDTH, RankRows::HEIGHT});
  root->AddComponent<engine::LayoutElement>()->preferredHeight = RankRows::HEIGHT;
  auto* background = root->AddComponent<engine::Image>();
  background->color = WindowStyle::TILE;
  background->raycastTarget = false;

  engine::Image* medal =
      engine::ui::CreateImage(*root, "Image", {{0.0f, 0.5f}, {80.0f, 0.0f}, {100.0f, 100.0f}}, engine::Color::White());
  medal->raycastTarget = false;
  Cell(*root, "Rank", {{0.0f, 0.5f}, {205.0f, 0.0f}, {130.0f, 120.0f}}, WindowStyle::BODY_SIZE, engine::Color::White())
      ->bold = true;
  if (withTier) {
    Cell(*root, "Tier", {{0.0f, 0.5f}, {355.0f, 0.0f}, {170.0f, 120.0f}}, 46, WindowStyle::GOLD_TEXT)->bold = true;
  }
  const float nameLeft = withTier ? 450.0f : 290.0f;
  const float nameWidth = RankRows::WIDTH - 320.0f - nameLeft;
  Cell(*root, "Name", {{0.0f, 0.5f}, {nameLeft + nameWidth / 2.0f, 0.0f}, {nameWidth, 130.0f}}, 46,
       engine::Color::White(), engine::TextAnchor::MiddleLeft);
  Cell(*root, "Record", {{1.0f, 0.5f}, {-165.0f, 0.0f}, {290.0f, 120.0f}}, 52, WindowStyle::GOLD_TEXT,
       engine::TextAnchor::MiddleRight);
  return root;
}

}  // namespace

void RankRows::RegisterTemplates(engine::Engine& engine) {
  engine.Templates().Register(std::string(ITEM_TEMPLATE),
                              [](engine::Engine& e) { return BuildRow(e, "RankItem", false); });
  engine.Templates().Register(std::string(SCORE_ITEM_TEMPLATE),
                              [](engine::Engine& e) { return BuildRow(e, "ScoreItem", true); });
}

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
  if (!std::isfinite(record)) return "0";
  return std::to_string(std::lround(static_cast<double>(record) * -1000.0));
}

std::string RankRows::RecordText(std::string_view statName, float record) {
  return statName.starts_with("stage") ? Seconds(record) : StoredValue(record);
}

}  // namespace game::screens
