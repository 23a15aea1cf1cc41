/*
 * Shows one stage at a time by redrawing the page from the selection held in StorySelection.
 * Opening the window, the Prev and Next buttons and swipes change that selection and then call
 * UpdatePage, which draws what the backend already holds and asks for the rest. The loaded events
 * and the clear count callbacks later redraw just their own part, and each part looks up the stage
 * selected at that moment, so a late answer for another stage does not appear on the page.
 * StartGame leaves for the stage scene, which reads the same selection.
 */
#include "game/screens/story_window/StoryWindow.h"

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/character/SwipeInput.h"
#include "game/core/Constants.h"
#include "game/core/GameEvent.h"
#include "game/core/IBackendManager.h"
#include "game/core/Managers.h"
#include "game/core/ResourcePaths.h"
#include "game/core/SceneNames.h"
#include "game/core/UIHelper.h"
#include "game/screens/common/ScreenServices.h"
#include "game/screens/common/WindowTemplate.h"
#include "game/screens/ranks/RankRows.h"
#include "game/screens/ranks/RankTierWindow.h"
#include "game/single_player/StorySelection.h"
#include "platform/localization/Localization.h"
#include "platform/toast/Toast.h"

namespace game {

using screens::MedalSprites;
using screens::RankRows;

// ---- The selection ----

std::int32_t StoryWindow::mapCode() { return StorySelection::MapCode(); }

void StoryWindow::SetMapCode(std::int32_t code) { StorySelection::SelectStage(code); }

std::string StoryWindow::mapDisplayCode() { return StorySelection::MapDisplayCode(); }

// The key under which a stage is looked up in MyBests, WorldBests and clearPlayers and opened in
// the leaderboard window; stage 3 gives "stage3". All of them have to agree on it.
std::string StoryWindow::StatName(std::int32_t code) { return "stage" + std::to_string(code); }

bool StoryWindow::IsUnlocked(std::int32_t code) {
  const IBackendManager* backend = Managers::CurrentBackend();
  if (backend != nullptr && backend->IsBetaVersion()) return true;
  // Without a backend nothing counts as cleared, so 0 + 1 >= code holds for stage 1 alone. With
  // Stage() at 3, stages 1 to 4 are open and 5 is not.
  const std::int32_t cleared = backend != nullptr ? backend->Stage() : 0;
  return cleared + 1 >= code;
}

// ---- Life ----

void StoryWindow::Awake() {
  engine::GameObject& root = gameObject();
  Window = screens::PartOf(root, "Window");
  Title = screens::PartOf<engine::Text>(root, "Window/Background/Title");
  ClearPlayersText = screens::PartOf<engine::Text>(root, "Window/Background/ClearPlayersText");
  StoryScroll = screens::PartOf<engine::ScrollRect>(root, "Window/Background/StoryScroll");
  if (engine::ScrollRect* scroll = StoryScroll.Get()) screens::WireScrollView(*scroll);
  MyBest = screens::PartOf(root, "Window/Background/MyBest");
  MyBestText = screens::PartOf(root, "Window/Background/MyBestText");
  WorldBest = screens::PartOf(root, "Window/Background/WorldBest");
  LoadingText = screens::PartOf(root, "Window/Background/LoadingText");
  NeedClearText = screens::PartOf(root, "Window/Background/NeedClearText");
  screens::OnClick(root, "Window/Background/Close", [this] { Hide(); });
  screens::OnClick(root, "Window/Background/Prev", [this] { PrevStage(); });
  screens::OnClick(root, "Window/Background/Next", [this] { NextStage(); });
  screens::OnClick(root, "Window/Background/Training", [this] { GoTrainingScene(); });
  screens::OnClick(root, "Window/Background/Rank", [this] { ShowRankTierWindow(); });
  screens::OnClick(root, "Window/Background/Start", [this] { StartGame(); });
  // Above the story window, which opens it.
  if (engine::Transform* canvas = transform().Parent()) StoryTierWindow = RankTierWindow::Build(canvas->gameObject());

  // Only a missing index is filled in, so a selection made earlier is kept when the window is
  // created again.
  if (!StorySelection::MapNumberParam()) StorySelection::SetMapNumberParam(0);
  // This runs UpdatePage even while the window is closed, because the listener belongs to the
  // component and not to its child "Window".
  userUpdated_ = platform::EventSubscription(GameEvent::USER_UPDATED, [this] { UpdatePage(); });
  myBestLoaded_ = platform::EventSubscription(GameEvent::MY_BEST_LOADED, [this] { OnMyBestLoaded(); });
  worldBestLoaded_ = platform::EventSubscription(GameEvent::WORLD_BEST_LOADED, [this] { OnWorldBestLoaded(); });
}

void StoryWindow::Update() {
  if (!IsShown()) return;
  // The swipe flags are read only while the window is shown, so swipes made with it closed do not
  // move the selection. A left swipe moves forward, like turning a page.
  if (SwipeInput::swipedLeft) {
    NextStage();
  } else if (SwipeInput::swipedRight) {
    PrevStage();
  }
}

bool StoryWindow::IsShown() const { return Window && Window->ActiveSelf(); }

// ---- Buttons ----

void StoryWindow::Show(std::int32_t code) {
  screens::PlayClick();
  IBackendManager* backend = Managers::CurrentBackend();
  // Checked before the selection changes: a player who is not signed in gets a login attempt and a
  // toast, the window stays closed, and the icon has to be pressed again afterwards.
  if (backend == nullptr || !backend->IsLogin()) {
    if (backend != nullptr) backend->Login();
    platform::Toast::Show(platform::Localization::Get(SIGNING_IN));
    return;
  }
  SetMapCode(code);
  // Opened first, so the story's scroll routine runs on an active window.
  if (Window) Window->SetActive(true);
  UpdatePage();
}

void StoryWindow::Hide() {
  screens::PlayClick();
  if (Window) Window->SetActive(false);
}

void StoryWindow::NextStage() { Page(+1); }

void StoryWindow::PrevStage() { Page(-1); }

void StoryWindow::Page(int step) {
  screens::PlayClick();
  // Once the stage scene is loading the selection must stay put, since that scene reads it when it
  // is created.
  if (isLoadingScene) return;
  const int stages = StoryMapCode::STAGES_PER_SEASON;
  // The number of stages is added before the remainder because % keeps a negative sign in C++.
  // With eight stages, Prev from index 0 gives (0 - 1 + 8) % 8 = 7, and Next from index 7 gives 16
  // % 8 = 0, so paging wraps within the season.
  const int index = (StorySelection::MapNumberParam().value_or(0) + step + stages) % stages;
  // The index counts from 0 within the season and the code from 1 across seasons: season 2 with
  // index 2 gives 1 * 8 + 2 + 1 = 11.
  const std::int32_t code = (StorySelection::Season() - 1) * stages + index + 1;
  if (!IsUnlocked(code)) {
    platform::Toast::Show(platform::Localization::Get(CLEAR_PREVIOUS_FIRST));
    return;
  }
  if (code > Constants::MAX_MAP) {
    platform::Toast::Show(platform::Localization::Get(IN_PREPARATION));
    return;
  }
  // The index is stored only after both checks pass, so a refused step leaves the page and the
  // selection on the current stage.
  StorySelection::SetMapNumberParam(index);
  UpdatePage();
}

void StoryWindow::StartGame() {
  screens::PlayClick();
  const std::int32_t code = mapCode();
  // Tested apart from the lock, because a beta client passes IsUnlocked even for stages above
  // MAX_MAP.
  if (code > Constants::MAX_MAP) {
    platform::Toast::Show(platform::Localization::Get(IN_PREPARATION));
    return;
  }
  IBackendManager* backend = Managers::CurrentBackend();
  if (backend == nullptr || !backend->IsLogin()) {
    if (backend != nullptr) backend->Login();
    platform::Toast::Show(platform::Localization::Get(SIGNING_IN));
    return;
  }
  // Show opens the page of whatever code it is given, so the lock is tested again before the stage
  // starts.
  if (!IsUnlocked(code)) {
    platform::Toast::Show(platform::Localization::Get(COMPLETE_PREVIOUS_FIRST));
    return;
  }
  // The story stage reads the selection when it is created.
  if (Managers::LoadScene(SceneNames::STORY_GAME)) isLoadingScene = true;
}

void StoryWindow::GoTrainingScene() { Managers::LoadScene(SceneNames::TRAINING); }

void StoryWindow::ShowRankTierWindow() {
  if (StoryTierWindow) StoryTierWindow->Show(StatName(mapCode()));
}

// ---- The page ----

void StoryWindow::UpdatePage() {
  const std::int32_t code = mapCode();
  const std::string displayCode = mapDisplayCode();
  const std::string name = StatName(code);
  // The number comes from the code and the text from the display code: stage 3 reads "3. "
  // followed by the text of "title1-3".
  if (Title) Title->text = std::to_string(code) + ". " + platform::Localization::Get("title" + displayCode);
  if (StoryScroll && StoryScroll->content) {
    if (auto* story = StoryScroll->content->GetComponentInChildren<engine::Text>()) {
      story->text = platform::Localization::Get("story" + displayCode);
    }
    if (gameObject().ActiveInHierarchy()) StartRoutine(UpdateScroll());
  }

  // What is known is shown at once (nothing from another stage stays on the page); what is
  // not known yet is asked for and shown when it arrives.
  UpdateMyBest();
  UpdateWorldBest();
  UpdateClearPlayersText(name);
  if (IBackendManager* backend = Managers::CurrentBackend()) {
    // Only missing records are requested; the answer comes back as MY_BEST_LOADED, or
    // WORLD_BEST_LOADED for the world list, and redraws that part. A stage that still has no entry
    // is asked for again at the next page update.
    if (backend->MyBests().count(name) == 0) backend->GetMyBest(code);
    if (backend->WorldBests().count(name) == 0) backend->GetWorldBests(code);
    if (clearPlayers.count(name) == 0) {
      // The reply may come after the window is gone, so the callbacks hold a Ref and test it
      // instead of capturing this.
      const engine::Ref<StoryWindow> self = this;
      backend->GetClearPlayers(
          name,
          [self, name](std::int32_t count) {
            if (!self) return;
            // Stored even when another stage is on the page by now. A stored count is not
            // requested again while this component lives.
            self->clearPlayers[name] = count;
            self->UpdateClearPlayersText(name);
          },
          [self, name] {
            // A failure stores nothing, so the next UpdatePage for this stage asks again; until
            // then the count reads 0.
            platform::Toast::Show(platform::Localization::Get(CLEAR_COUNT_FAILED));
            if (self) self->UpdateClearPlayersText(name);
          });
    }
  }
  UpdateNeedClearText();
}

engine::Routine StoryWindow::UpdateScroll() {
  co_await engine::WaitForSeconds{SCROLL_TO_TOP_DELAY};
  // Position 1 is the top of the story. The wait before it lets the new text be laid out, as the
  // position depends on the content's height.
  if (StoryScroll) StoryScroll->SetVerticalNormalizedPosition(1.0f);
}

void StoryWindow::OnMyBestLoaded() { UpdateMyBest(); }

void StoryWindow::OnWorldBestLoaded() { UpdateWorldBest(); }

void StoryWindow::UpdateMyBest() {
  if (!MyBest) return;
  RankRows::Clear(*MyBest);
  // The player's own entry of the stage, when there is one: the backend keeps an entry
  // only for a player with a time there.
  const IBackendManager* backend = Managers::CurrentBackend();
  const LeaderboardData* mine = nullptr;
  if (backend != nullptr) {
    auto found = backend->MyBests().find(StatName(mapCode()));
    // A record of 0 counts as no time, so such an entry adds no row and the "no record" text shows
    // instead.
    if (found != backend->MyBests().end() && found->second.Record != 0.0f) mine = &found->second;
  }
  if (mine != nullptr) AddRankItem(*MyBest, *mine, MedalSprites::ForPosition(mine->Rank));
  if (MyBestText) MyBestText->SetActive(mine == nullptr);
}

void StoryWindow::UpdateWorldBest() {
  if (!WorldBest) return;
  RankRows::Clear(*WorldBest);
  const IBackendManager* backend = Managers::CurrentBackend();
  if (backend != nullptr) {
    auto found = backend->WorldBests().find(StatName(mapCode()));
    if (found != backend->WorldBests().end()) {
      for (const LeaderboardData& data : found->second) {
        // The entry is skipped rather than ending the loop, so rows after it are still added.
        if (UIHelper::IsEndData(data.Id)) continue;
        // The podium only: no steel medal on this page.
        const screens::Medal medal = data.Rank < 3 ? MedalSprites::ForPosition(data.Rank) : screens::Medal::None;
        AddRankItem(*WorldBest, data, medal);
      }
    }
  }
  UpdateLoadingText();
}

engine::GameObject* StoryWindow::AddRankItem(engine::GameObject& container, const LeaderboardData& data,
                                             screens::Medal medal) {
  engine::GameObject* row = RankRows::Add(container, StoryRankItemTemplate);
  if (row == nullptr) return nullptr;
  UpdateRankItem(*row, data);
  if (engine::Image* image = RankRows::MedalOf(*row)) medals.Show(*image, medal);
  return row;
}

void StoryWindow::UpdateRankItem(engine::GameObject& rankItem, const LeaderboardData& data) {
  RankRows::Fill(rankItem, data.Rank, data, RankRows::Seconds(data.Record));
}

void StoryWindow::UpdateClearPlayersText(const std::string& mapName) {
  // A count that arrives for a stage no longer shown waits in clearPlayers for its page.
  if (!ClearPlayersText || mapName != StatName(mapCode())) return;
  auto found = clearPlayers.find(mapName);
  const std::int32_t count = found != clearPlayers.end() ? found->second : 0;
  UIHelper::Localize(*ClearPlayersText, "clear_players", {std::to_string(count)});
}

void StoryWindow::UpdateNeedClearText() {
  // Hidden in a beta client, shown while the stage before is not cleared.
  if (NeedClearText) NeedClearText->SetActive(!IsUnlocked(mapCode()));
}

void StoryWindow::UpdateLoadingText() {
  if (!LoadingText) return;
  const IBackendManager* backend = Managers::CurrentBackend();
  bool known = false;
  if (backend != nullptr) {
    auto found = backend->WorldBests().find(StatName(mapCode()));
    // An entry with an empty list counts as not known, so the loading text stays up for it just as
    // for a missing entry.
    known = found != backend->WorldBests().end() && !found->second.empty();
  }
  LoadingText->SetActive(!known);
}

void StoryWindow::Register(engine::ComponentRegistry& registry) {
  registry.Register<StoryWindow>("StoryWindow", [](engine::FieldList<StoryWindow>& fields) {
    fields.Add("StoryRankItemTemplate", &StoryWindow::StoryRankItemTemplate)
        .Add("isLoadingScene", &StoryWindow::isLoadingScene);
  });
}

}  // namespace game
