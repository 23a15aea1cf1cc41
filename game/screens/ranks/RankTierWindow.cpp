/*
 * Runs a leaderboard that loads page by page. Show resets the state and requests the rows from 0;
 * the callback in RequestPage opens the window and passes the rows to UpdateMoreScores, which
 * keeps them in leaderboards and builds a row for each through AddRow. Scrolling to the end
 * requests the next page from the size of leaderboards, so that list is both the data and the
 * paging cursor and must be emptied before a new list starts. request_ ties an answer to the
 * latest request, so a newer request or Hide makes earlier answers void.
 */
#include "game/screens/ranks/RankTierWindow.h"

#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/Deployment.h"
#include "game/core/IBackendManager.h"
#include "game/core/Managers.h"
#include "game/core/UIHelper.h"
#include "game/screens/common/ScreenServices.h"
#include "game/screens/common/WindowTemplate.h"
#include "game/screens/ranks/RankRows.h"
#include "platform/localization/Localization.h"
#include "platform/toast/Toast.h"

namespace game {

using screens::RankRows;

void RankTierWindow::Awake() {
  engine::GameObject& window = gameObject();
  Content = screens::PartOf(window, "Background/Scroll/Viewport/Content");
  if (auto* scroll = screens::PartOf<engine::ScrollRect>(window, "Background/Scroll")) {
    screens::WireScrollView(*scroll);
    scroll->onValueChanged.AddListener([this](engine::Vec2 position) { OnScrollChanged(position); });
  }
  screens::OnClick(window, "Background/Close", [this] { Hide(); });
  screens::OnClick(window, "Background/Community", [this] { GoCommunity(Deployment::Values().communityUrl); });
}

void RankTierWindow::Show(std::string name) {
  IBackendManager* backend = Managers::CurrentBackend();
  if (backend == nullptr || !backend->IsLogin()) {
    platform::Toast::Show(platform::Localization::Get(SIGN_IN_REQUIRED));
    return;
  }
  // Content is null until Awake has run, and before the first opening there are no old rows to
  // clear.
  if (Content) {
    RankRows::Clear(*Content);
    // The list starts again at its top.
    if (auto* rect = Content->GetComponent<engine::RectTransform>()) rect->anchoredPosition = {};
  }
  leaderboards.clear();
  isLeaderboardEnd = false;
  // Set before RequestPage, which sends it with the query; UpdateMoreScores reads it again to
  // choose how records are written.
  statName = std::move(name);
  RequestPage(0, true);
}

void RankTierWindow::Hide() {
  leaderboards.clear();
  ++request_;  // a page still on its way is not wanted any more
  gameObject().SetActive(false);
}

void RankTierWindow::OnScrollChanged(engine::Vec2 scroll) {
  // Only a position at the bottom (0) or dragged past it (below 0) goes on to ask for rows.
  if (!IsShown() || scroll.y > 0.0f || isLeaderboardEnd) return;
  IBackendManager* backend = Managers::CurrentBackend();
  // Scroll events can come in quick succession at the end of the list. Those that arrive while the
  // backend is loading are dropped, so the same start is not requested over and over.
  if (backend == nullptr || backend->IsLoading()) return;
  // Positions count from 0, so with 20 rows kept the next page starts at 20.
  RequestPage(static_cast<int>(leaderboards.size()), false);
}

void RankTierWindow::RequestPage(int start, bool opening) {
  IBackendManager* backend = Managers::CurrentBackend();
  if (backend == nullptr) return;
  const int request = ++request_;
  // The answer may come after the window is gone, so the callback holds a Ref, which it checks for
  // null, and not a bare pointer.
  const engine::Ref<RankTierWindow> self = this;
  backend->MoreScores(statName, start, [self, request, opening](const std::vector<LeaderboardData>& rows) {
    RankTierWindow* window = self.Get();
    if (window == nullptr || window->request_ != request) return;
    // A short first page does not end the list: the first scroll to its end asks once more.
    if (!opening && rows.size() < static_cast<std::size_t>(PAGE_ROWS)) window->isLeaderboardEnd = true;
    // Opening wakes the window the first time, which finds the list the rows go to.
    if (opening) window->gameObject().SetActive(true);
    // Has to come after SetActive: while Content is null AddRow builds nothing, yet the entries
    // would already be counted in leaderboards and their rows would be missing from the list.
    window->UpdateMoreScores(rows);
  });
}

void RankTierWindow::GoCommunity(const std::string& url) {
  screens::PlayClick();
  screens::OpenUrl(url);
}

bool RankTierWindow::IsShown() const { return gameObject().ActiveSelf(); }

void RankTierWindow::UpdateMoreScores(const std::vector<LeaderboardData>& newLeaderboards) {
  for (const LeaderboardData& data : newLeaderboards) {
    // The sentinel takes no position, so the entry after it gets the next number without a gap.
    if (UIHelper::IsEndData(data.Id)) continue;
    // Read before push_back, so it is the entry's index from 0: the first row of a second full
    // page gets 20 and shows rank 21.
    const int position = static_cast<int>(leaderboards.size());
    leaderboards.push_back(data);
    AddRow(position, data, screens::MedalSprites::ForPosition(position), RankRows::RecordText(statName, data.Record));
  }
}

engine::GameObject* RankTierWindow::AddRow(int position, const LeaderboardData& data, screens::Medal medal,
                                           std::string record) {
  // The result is null without a container or a row template; callers that write further cells
  // must check it.
  if (!Content) return nullptr;
  engine::GameObject* row = RankRows::Add(*Content, ItemTemplate);
  if (row == nullptr) return nullptr;
  RankRows::Fill(*row, position, data, std::move(record));
  if (engine::Image* image = RankRows::MedalOf(*row)) medals.Show(*image, medal);
  return row;
}

RankTierWindow* RankTierWindow::Build(engine::GameObject& canvas) {
  return screens::InstantiateWindow<RankTierWindow>(canvas, TEMPLATE);
}

void RankTierWindow::Register(engine::ComponentRegistry& registry) {
  registry.Register<RankTierWindow>("RankTierWindow", [](engine::FieldList<RankTierWindow>& fields) {
    fields.Add("ItemTemplate", &RankTierWindow::ItemTemplate)
        .Add("statName", &RankTierWindow::statName)
        .Add("isLeaderboardEnd", &RankTierWindow::isLeaderboardEnd);
  });
}

}  // namespace game
