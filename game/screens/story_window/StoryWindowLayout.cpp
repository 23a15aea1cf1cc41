/*
 * Builds the story window's objects in code and stores the parts it has to update in the
 * StoryWindow component's fields. The component is added to the root first, so that the buttons
 * can call it and the fields can be filled as each part is made. Texts with a fixed key are
 * localized here, while the title and the story start empty and get their content from UpdatePage.
 * Parts that replace each other, such as a row list and its message, are given the same place.
 */
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/character/SwipeInput.h"
#include "game/core/UIHelper.h"
#include "game/screens/common/WindowStyle.h"
#include "game/screens/ranks/RankRows.h"
#include "game/screens/ranks/RankTierWindow.h"
#include "game/screens/story_window/StoryWindow.h"

// How the story window is laid out (canvas units, from the panel's top unless said):
//   Close (top right); Prev, Title, Next; ClearPlayersText; StoryScroll; MyBestLabel over
//   MyBest (one row) and MyBestText; WorldBestLabel over WorldBest (three rows) and
//   LoadingText; NeedClearText; the buttons Training, Rank and Start along the bottom.
namespace game {
namespace {

using engine::ui::Place;
using screens::RankRows;
using screens::WindowStyle;

// Used both as the gap inside the lists and in the height of the world list, so the two stay in
// step when it changes.
constexpr float ROW_SPACING = 10.0f;

// A text showing that of localization `key` (empty, for the window to fill, without a key).
engine::Text* Label(engine::GameObject& panel, std::string name, const Place& place, std::string key, int size,
                    engine::Color color, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
  engine::Text* label = engine::ui::CreateText(panel, std::move(name), place, "", size, color, alignment);
  // The text takes no pointer input, so it cannot swallow a press meant for something under it.
  label->raycastTarget = false;
  if (!key.empty()) UIHelper::Localize(*label, std::move(key));
  return label;
}

// A container whose rows stack from its top.
engine::GameObject* RowList(engine::GameObject& panel, std::string name, const Place& place) {
  engine::GameObject* list = engine::ui::CreateElement(panel, std::move(name), place);
  auto* layout = list->AddComponent<engine::VerticalLayoutGroup>();
  layout->spacing = ROW_SPACING;
  // Rows keep their own height; otherwise one or two world records would be spread over the space
  // meant for three.
  layout->childForceExpandHeight = false;
  return list;
}

}  // namespace

StoryWindow* StoryWindow::Build(engine::GameObject& canvas) {
  engine::GameObject* root = engine::ui::CreateStretched(canvas, "StoryWindow");
  root->AddComponent<SwipeInput>();  // before the window, so its flags are this frame's
  auto* story = root->AddComponent<StoryWindow>();
  // AddRankItem creates its rows from the template path stored just below, so the templates are
  // registered before any page is drawn.
  RankRows::RegisterTemplates(canvas.GetEngine());
  story->StoryRankItemTemplate = std::string(RankRows::ITEM_TEMPLATE);

  engine::GameObject* window = screens::CreateWindow(*root, "Window", PANEL_SIZE);
  story->Window = window;
  engine::GameObject& panel = screens::PanelOf(*window);
  // The button listeners capture this plain pointer. The buttons lie under the root that carries
  // the component, so they belong to the same object tree.
  StoryWindow* s = story;

  screens::CreateCloseButton(panel, [s] { s->Hide(); });
  // Prev and Next mirror each other around the title. The title is 920 wide and reaches from -460
  // to 460, and Prev spans -630 to -480, which leaves a gap of 20 on each side.
  screens::CreateActionButton(panel, "Prev", {{0.5f, 1.0f}, {-555.0f, -260.0f}, {150.0f, 150.0f}}, "previous_mark",
                              [s] { s->PrevStage(); });
  screens::CreateActionButton(panel, "Next", {{0.5f, 1.0f}, {555.0f, -260.0f}, {150.0f, 150.0f}}, "next_mark",
                              [s] { s->NextStage(); });
  engine::Text* title =
      Label(panel, "Title", {{0.5f, 1.0f}, {0.0f, -260.0f}, {920.0f, 160.0f}}, "", 72, WindowStyle::GOLD_TEXT);
  title->bold = true;
  story->Title = title;
  story->ClearPlayersText = Label(panel, "ClearPlayersText", {{0.5f, 1.0f}, {0.0f, -390.0f}, {900.0f, 80.0f}}, "", 52,
                                  WindowStyle::MUTED_TEXT);
  // A count of 0 stands here until UpdateClearPlayersText writes the selected stage's number.
  UIHelper::Localize(*story->ClearPlayersText, "clear_players", {"0"});

  engine::ScrollRect* scroll =
      engine::ui::CreateScrollView(panel, "StoryScroll", {{0.5f, 1.0f}, {0.0f, -710.0f}, {RankRows::WIDTH, 520.0f}});
  // UpdatePage finds this text by searching the scroll content for a Text, not through a field, so
  // another Text placed before it there would receive the story instead.
  engine::Text* text = engine::ui::CreateText(engine::ui::ScrollContent(*scroll), "Story", {}, "", 50,
                                              engine::Color::White(), engine::TextAnchor::UpperLeft);
  text->raycastTarget = false;
  text->lineSpacing = 1.15f;
  story->StoryScroll = scroll;

  Label(panel, "MyBestLabel", {{0.5f, 1.0f}, {0.0f, -1040.0f}, {RankRows::WIDTH, 80.0f}}, "my_record_label", 56,
        WindowStyle::GOLD_TEXT, engine::TextAnchor::MiddleLeft);
  // One place serves both the player's row and the "no record" text: UpdateMyBest shows the text
  // only when it adds no row.
  const Place myBest{{0.5f, 1.0f}, {0.0f, -1160.0f}, {RankRows::WIDTH, RankRows::HEIGHT}};
  story->MyBest = RowList(panel, "MyBest", myBest);
  story->MyBestText = &Label(panel, "MyBestText", myBest, "no_record", 52, WindowStyle::MUTED_TEXT)->gameObject();

  Label(panel, "WorldBestLabel", {{0.5f, 1.0f}, {0.0f, -1290.0f}, {RankRows::WIDTH, 80.0f}}, "world_record_label", 56,
        WindowStyle::GOLD_TEXT, engine::TextAnchor::MiddleLeft);
  // Three rows have two gaps between them, so the height is three times HEIGHT plus 2 * 10 = 20.
  const Place worldBest{
      {0.5f, 1.0f}, {0.0f, -1550.0f}, {RankRows::WIDTH, 3.0f * RankRows::HEIGHT + 2.0f * ROW_SPACING}};
  story->WorldBest = RowList(panel, "WorldBest", worldBest);
  // Covers the same area as the world rows; UpdateLoadingText hides it once the stage has a list
  // that is not empty.
  story->LoadingText = &Label(panel, "LoadingText", worldBest, "loading", 52, WindowStyle::MUTED_TEXT)->gameObject();

  story->NeedClearText = &Label(panel, "NeedClearText", {{0.5f, 1.0f}, {0.0f, -1860.0f}, {RankRows::WIDTH, 90.0f}},
                                "need_clear_previous", 50, engine::Color::FromBytes(255, 130, 120))
                              ->gameObject();

  // At 380 wide and 410 apart, the three bottom buttons leave gaps of 30: Training ends at -220
  // and Rank starts at -190.
  const engine::Vec2 buttonSize{380.0f, 170.0f};
  screens::CreateActionButton(panel, "Training", {{0.5f, 0.0f}, {-410.0f, 150.0f}, buttonSize}, "training",
                              [s] { s->GoTrainingScene(); });
  screens::CreateActionButton(panel, "Rank", {{0.5f, 0.0f}, {0.0f, 150.0f}, buttonSize}, "ranking",
                              [s] { s->ShowRankTierWindow(); });
  screens::CreateActionButton(
      panel, "Start", {{0.5f, 0.0f}, {410.0f, 150.0f}, buttonSize}, "start", [s] { s->StartGame(); },
      WindowStyle::CONFIRM);

  // Above the story window, which opens it.
  story->StoryTierWindow = RankTierWindow::Build(canvas);
  return story;
}

}  // namespace game
