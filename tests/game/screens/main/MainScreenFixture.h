#pragma once

#include <string>

#include "engine/ui/InputField.h"
#include "game/screens/main/DesktopActions.h"
#include "game/screens/main/MainScene.h"
#include "game/screens/main/MainScreenContent.h"
#include "game/single_player/TutorialContent.h"
#include "tests/game/screens/ranks/ScreenFixture.h"

namespace game::testing {

// The real "MainScene" as the program builds it (with the tutorial scene to go to), entered
// before the bootstrap's sign-in has answered, on the menu fixture's backend and hands.
class MainScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    DesktopActions::Reset();
    InstallTutorial(E());
    InstallScreens(E());
    ASSERT_TRUE(E().LoadSceneNow(SceneNames::MAIN));
    Step(1);
  }
  void TearDown() override {
    DesktopActions::Reset();
    ScreenTest::TearDown();
  }

  static std::string Ui(const std::string& path) { return "MainCanvas/" + path; }
  MainScene* Scene() {
    engine::GameObject* object = E().Find("MainScene");
    return object != nullptr ? object->GetComponent<MainScene>() : nullptr;
  }
  // Types `text` into the input field at `path` as the keyboard would, over what it held.
  void Type(const std::string& path, const std::string& text) {
    engine::GameObject* object = At(path);
    ASSERT_NE(object, nullptr) << path;
    auto* field = object->GetComponent<engine::InputField>();
    ASSERT_NE(field, nullptr) << path;
    field->SetText("");
    field->ActivateInputField();
    E().Input().QueueText(text);
    Step(1);
    field->DeactivateInputField();
  }
  // Waits until the scene `name` is the active one and has started.
  bool InScene(std::string_view name) {
    const bool reached = StepUntil([&] { return E().ActiveSceneName() == name; });
    Step(1);
    return reached;
  }
  // A player signed up (as the new-user window would, without its trip to the tutorial) on
  // the main screen, with the nickname window closed.
  void SignedUp(const std::string& name) {
    SignUp(name);
    if (engine::GameObject* window = At(Ui("NewUserWindow"))) window->SetActive(false);
  }
};

}  // namespace game::testing
