#include "game/screens/ranks/RankTierWindow.h"

#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/core/Deployment.h"
#include "game/core/IBackendManager.h"
#include "game/core/Managers.h"
#include "game/core/UIHelper.h"
#include "game/screens/common/ScreenServices.h"
#include "game/screens/common/WindowStyle.h"
#include "game/screens/ranks/RankRows.h"
#include "platform/localization/Localization.h"
#include "platform/toast/Toast.h"

namespace game {
namespace {

using screens::RankRows;
using screens::WindowStyle;

// The header above the list: a row of the list's own template holding the column names.
void BuildHeader(engine::GameObject& panel, std::string_view itemTemplate) {
  engine::GameObject* header =
      engine::ui::CreateElement(panel, "Header", {{0.5f, 1.0f}, {0.0f, -280.0f}, {RankRows::WIDTH, RankRows::HEIGHT}});
  engine::GameObject* labels = RankRows::Add(*header, itemTemplate);
  if (labels == nullptr) return;
  if (auto* background = labels->GetComponent<engine::Image>()) background->color = engine::Color::Clear();
  if (engine::Image* medal = RankRows::MedalOf(*labels)) medal->gameObject().SetActive(false);
  RankRows::LocalizeCell(*labels, "Rank", "rank_column_rank");
  RankRows::LocalizeCell(*labels, "Tier", "rank_column_tier");
  RankRows::LocalizeCell(*labels, "Name", "rank_column_name");
  RankRows::LocalizeCell(*labels, "Record", "record");
  for (engine::Text* text : labels->GetComponentsInChildren<engine::Text>(true)) {
    text->color = WindowStyle::MUTED_TEXT;
    text->fontSize = WindowStyle::SMALL_SIZE;
  }
}

}  // namespace

void RankTierWindow::Show(std::string name) {
  IBackendManager* backend = Managers::CurrentBackend();
  if (backend == nullptr || !backend->IsLogin()) {
    platform::Toast::Show(platform::Localization::Get(SIGN_IN_REQUIRED));
    return;
  }
  if (Content) {
    RankRows::Clear(*Content);
    // The list starts again at its top.
    if (auto* rect = Content->GetComponent<engine::RectTransform>()) rect->anchoredPosition = {};
  }
  leaderboards.clear();
  isLeaderboardEnd = false;
  statName = std::move(name);
  RequestPage(0, true);
}

void RankTierWindow::Hide() {
  leaderboards.clear();
  ++request_;  // a page still on its way is not wanted any more
  gameObject().SetActive(false);
}

void RankTierWindow::OnScrollChanged(engine::Vec2 scroll) {
  if (!IsShown() || scroll.y > 0.0f || isLeaderboardEnd) return;
  IBackendManager* backend = Managers::CurrentBackend();
  if (backend == nullptr || backend->IsLoading()) return;
  RequestPage(static_cast<int>(leaderboards.size()), false);
}

void RankTierWindow::RequestPage(int start, bool opening) {
  IBackendManager* backend = Managers::CurrentBackend();
  if (backend == nullptr) return;
  const int request = ++request_;
  const engine::Ref<RankTierWindow> self = this;
  backend->MoreScores(statName, start, [self, request, opening](const std::vector<LeaderboardData>& rows) {
    RankTierWindow* window = self.Get();
    if (window == nullptr || window->request_ != request) return;
    // A short first page does not end the list: the first scroll to its end asks once more.
    if (!opening && rows.size() < static_cast<std::size_t>(PAGE_ROWS)) window->isLeaderboardEnd = true;
    window->UpdateMoreScores(rows);
    if (opening) window->gameObject().SetActive(true);
  });
}

void RankTierWindow::GoCommunity(const std::string& url) {
  screens::PlayClick();
  screens::OpenUrl(url);
}

bool RankTierWindow::IsShown() const { return gameObject().ActiveSelf(); }

void RankTierWindow::UpdateMoreScores(const std::vector<LeaderboardData>& newLeaderboards) {
  for (const LeaderboardData& data : newLeaderboards) {
    if (UIHelper::IsEndData(data.Id)) continue;
    const int position = static_cast<int>(leaderboards.size());
    leaderboards.push_back(data);
    AddRow(position, data, screens::MedalSprites::ForPosition(position), RankRows::RecordText(statName, data.Record));
  }
}

engine::GameObject* RankTierWindow::AddRow(int position, const LeaderboardData& data, screens::Medal medal,
                                           std::string record) {
  if (!Content) return nullptr;
  engine::GameObject* row = RankRows::Add(*Content, ItemTemplate);
  if (row == nullptr) return nullptr;
  RankRows::Fill(*row, position, data, std::move(record));
  if (engine::Image* image = RankRows::MedalOf(*row)) medals.Show(*image, medal);
  return row;
}

RankTierWindow* RankTierWindow::Build(engine::GameObject& canvas) {
  engine::GameObject* object = screens::CreateWindow(canvas, "RankTierWindow", PANEL_SIZE);
  auto* window = object->AddComponent<RankTierWindow>();
  BuildInto(*window, RankRows::ITEM_TEMPLATE, "ranking");
  return window;
}

void RankTierWindow::BuildInto(RankTierWindow& window, std::string_view itemTemplate, std::string title) {
  RankRows::RegisterTemplates(window.GetEngine());
  window.ItemTemplate = std::string(itemTemplate);
  engine::GameObject& panel = screens::PanelOf(window.gameObject());
  RankTierWindow* w = &window;
  screens::CreateTitle(panel, std::move(title));
  screens::CreateCloseButton(panel, [w] { w->Hide(); });
  BuildHeader(panel, itemTemplate);

  engine::ScrollRect* scroll = engine::ui::CreateScrollView(
      panel, "Scroll", {{0.5f, 1.0f}, {0.0f, -1290.0f}, {RankRows::WIDTH + 20.0f, 1860.0f}});
  window.Content = &engine::ui::ScrollContent(*scroll);
  scroll->onValueChanged.AddListener([w](engine::Vec2 position) { w->OnScrollChanged(position); });

  screens::CreateActionButton(panel, "Community", {{0.5f, 0.0f}, {0.0f, 140.0f}, {600.0f, 150.0f}}, "community",
                              [w] { w->GoCommunity(Deployment::Values().communityUrl); });
}

void RankTierWindow::Register(engine::ComponentRegistry& registry) {
  registry.Register<RankTierWindow>("RankTierWindow", [](engine::FieldList<RankTierWindow>& fields) {
    fields.Add("ItemTemplate", &RankTierWindow::ItemTemplate)
        .Add("statName", &RankTierWindow::statName)
        .Add("isLeaderboardEnd", &RankTierWindow::isLeaderboardEnd);
  });
}

}  // namespace game
