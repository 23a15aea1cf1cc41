#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/single_player/TutorialContent.h"
#include "game/single_player/TutorialManager.h"
#include "platform/localization/Localization.h"
#include "tests/game/single_player/StoryFixture.h"

namespace game::testing {

// The story test engine with the tutorial scene on the test map TutorialCourse: a floor
// (walking surface y = 1) 80 units long, cut into eight regions of 10 units, one per step;
// step s starts at (10 s + 3, 2). Each section has its goal at 10 r + 8 and deadly spikes at
// 10 r + 1 of its step's region r. The instructions read "설명 <step>".
class TutorialTest : public StoryTest {
 public:
  static std::string Key(int step) { return "tutorial" + std::to_string(step); }
  static std::string Instruction(int step) { return "설명 " + std::to_string(step); }
  static engine::Vec2 StartOf(int step) { return {10.0f * static_cast<float>(step) + 3.0f, 2.0f}; }
  static engine::Vec2 NinjaAt(TutorialManager& m) { return m.ninja->GetComponent<Ninja>()->Body()->Position(); }
  // The shipped text table with `instructions` in place of the tutorial's own.
  static void UseInstructions(const std::map<std::string, std::string, std::less<>>& instructions) {
    std::ifstream in(platform::Localization::DefaultFile());
    auto table = nlohmann::json::parse(in).get<std::map<std::string, std::string, std::less<>>>();
    for (const auto& [key, text] : instructions) table[key] = text;
    platform::Localization::SetTable(std::move(table));
  }

 protected:
  void SetUp() override {
    StoryTest::SetUp();
    std::map<std::string, std::string, std::less<>> instructions;
    for (int step = 0; step <= TutorialManager::LAST_STEP; ++step) instructions.emplace(Key(step), Instruction(step));
    UseInstructions(instructions);
    InstallTutorial(E(), "TutorialCourse");
  }
  void TearDown() override {
    FailedObserver::OnFailed().Remove(this);
    StoryTest::TearDown();
    platform::Localization::Load(platform::Localization::DefaultFile());
  }

  // Enters the tutorial; returns its manager once it has started.
  TutorialManager* EnterTutorial() { return EnterScene<TutorialManager>(SceneNames::TUTORIAL, "TutorialManager"); }
  TutorialManager* Tutorial() { return Found<TutorialManager>("TutorialManager"); }
  // Holds the arrow key `key` until `done` holds (false after `frames` frames), then lets go.
  bool WalkUntil(engine::Key key, const std::function<bool()>& done, int frames = 600) {
    Hold(key, true);
    const bool reached = StepUntil(done, frames);
    Hold(key, false);
    Step(1);
    return reached;
  }

  // A press and release on the centre of a user-interface element (a button's click).
  void Click(engine::GameObject& element) {
    engine::UISystem& ui = engine::UISystem::Of(E());
    ui.UpdateLayout();
    Tap(ui.LocalToScreen(element)->Apply(element.GetComponent<engine::RectTransform>()->Rect().Center()));
  }
  engine::GameObject& Child(engine::GameObject& parent, const std::string& path) {
    engine::Transform* found = parent.transform().Find(path);
    EXPECT_NE(found, nullptr) << "no " << path << " under " << parent.Name();
    return found != nullptr ? found->gameObject() : parent;
  }
};

}  // namespace game::testing
