#pragma once

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/screens/common/WindowTemplate.h"
#include "game/screens/ranks/RankRows.h"
#include "game/screens/ranks/RankTierWindow.h"
#include "game/screens/story_window/StoryWindow.h"
#include "game/screens/story_window/StoryWindowComponents.h"
#include "game/single_player/StorySelection.h"
#include "game/single_player/TrainingContent.h"
#include "tests/game/screens/ranks/ScreenFixture.h"

namespace game::testing {

// The story window built on the main scene's canvas, with the training scene installed so
// its button has somewhere to go.
class StoryWindowTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    InstallTraining(E());
    RegisterStoryWindowComponents(engine::ComponentRegistry::Global());
    story = screens::InstantiateWindow<StoryWindow>(*canvas, StoryWindow::TEMPLATE);
  }

  static std::string Panel(const std::string& child) { return "Canvas/StoryWindow/Window/Background/" + child; }

  // Opens the window on stage `code` and waits until the page's records and count are in.
  void OpenOn(int code) {
    story->Show(code);
    ASSERT_TRUE(story->IsShown()) << code;
    WaitForPage();
  }
  // The clear count is asked for last, so once it is in the page's records are too.
  void WaitForPage() {
    const std::string name = StoryWindow::StatName(StoryWindow::mapCode());
    ASSERT_TRUE(StepUntil([&] { return story->clearPlayers.count(name) != 0; })) << name;
    Step(1);  // rows taken off are destroyed at the end of the frame
  }

  int MyRows() { return screens::RankRows::Count(*story->MyBest); }
  int WorldRows() { return screens::RankRows::Count(*story->WorldBest); }
  std::string Cell(engine::GameObject& list, int index, const char* cell) {
    engine::GameObject& row = list.transform().Children().at(static_cast<std::size_t>(index))->gameObject();
    return row.transform().Find(cell)->gameObject().GetComponent<engine::Text>()->text;
  }

  StoryWindow* story = nullptr;
};

}  // namespace game::testing
