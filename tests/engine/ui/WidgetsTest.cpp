#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInputPlatform.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

class WidgetsTest : public UiTest {};

TEST_F(WidgetsTest, AButtonClicksOnlyWhileInteractable) {
  Button* button = ui::CreateButton(*root, "Ok", {{0.5f, 0.5f}, {}, {400.0f, 120.0f}}, "확인");
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Tap(ScreenOf({}));
  EXPECT_EQ(clicks, 1);
  button->interactable = false;
  Tap(ScreenOf({}));
  EXPECT_EQ(clicks, 1);
  // A canvas group that refuses interaction switches it off as well.
  button->interactable = true;
  root->AddComponent<CanvasGroup>()->interactable = false;
  Tap(ScreenOf({}));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->IsInteractable());
}

TEST_F(WidgetsTest, TogglesInAGroupKeepExactlyOneOn) {
  auto* group = root->AddComponent<ToggleGroup>();
  Toggle* solo = ui::CreateToggle(*root, "Solo", {{0.5f, 0.5f}, {0.0f, 200.0f}, {400.0f, 100.0f}}, "솔로", true);
  Toggle* team = ui::CreateToggle(*root, "Team", {{0.5f, 0.5f}, {0.0f, -200.0f}, {400.0f, 100.0f}}, "팀", false);
  solo->SetGroup(group);
  team->SetGroup(group);
  std::vector<std::string> changes;
  solo->onValueChanged.AddListener([&](bool on) { changes.push_back(on ? "solo on" : "solo off"); });
  team->onValueChanged.AddListener([&](bool on) { changes.push_back(on ? "team on" : "team off"); });
  Tap(ScreenOf({0.0f, -200.0f}));
  EXPECT_TRUE(team->isOn);
  EXPECT_FALSE(solo->isOn);
  EXPECT_EQ(changes, (std::vector<std::string>{"solo off", "team on"}));  // the others go off first
  // Clicking the one that is on leaves it on, unless the group allows none.
  Tap(ScreenOf({0.0f, -200.0f}));
  EXPECT_TRUE(team->isOn);
  group->allowSwitchOff = true;
  Tap(ScreenOf({0.0f, -200.0f}));
  EXPECT_FALSE(group->AnyTogglesOn());
  // The check mark shows only while on.
  EXPECT_FALSE(team->graphic->Enabled());
}

TEST_F(WidgetsTest, ASliderFollowsThePointerAndMovesItsFillAndHandle) {
  Slider* slider = ui::CreateSlider(*root, "Slider", {{0.5f, 0.5f}, {}, {1000.0f, 60.0f}}, 0.0f, 10.0f, 2.0f);
  std::vector<float> values;
  slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
  Down(ScreenOf({250.0f, 0.0f}));  // three quarters along
  EXPECT_NEAR(slider->value, 7.5f, 0.05f);
  MoveTo(ScreenOf({250.0f, 0.0f}) + Vec2{20.0f, 0.0f});
  MoveTo(ScreenOf({900.0f, 0.0f}));  // beyond the end: clamped
  Up(ScreenOf({900.0f, 0.0f}));
  EXPECT_FLOAT_EQ(slider->value, 10.0f);
  harness.Step();
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1.0f);
  slider->wholeNumbers = true;
  slider->SetValue(3.4f);
  EXPECT_FLOAT_EQ(slider->value, 3.0f);
  harness.Step();
  EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 0.3f);
  slider->SetValueWithoutNotify(5.0f);
  EXPECT_FLOAT_EQ(values.back(), 3.0f);
}

TEST_F(WidgetsTest, ADropdownOpensOverEverythingAndAClickChoosesOrCloses) {
  Dropdown* dropdown = ui::CreateDropdown(*root, "Mode", {{0.5f, 0.5f}, {0.0f, 400.0f}, {600.0f, 100.0f}},
                                          {"레이싱", "서바이벌", "연습"});
  int chosen = -1;
  dropdown->onValueChanged.AddListener([&](int v) { chosen = v; });
  Tap(ScreenOf({0.0f, 400.0f}));
  ASSERT_TRUE(dropdown->IsExpanded());
  ASSERT_EQ(dropdown->Items().size(), 3u);
  // The items hang under the dropdown, one item height each: the second is 1.5 heights down.
  Tap(ScreenOf({0.0f, 400.0f - 50.0f - 150.0f}));
  harness.Step();
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(dropdown->captionText->text, "서바이벌");
  // A click anywhere else only closes it.
  Tap(ScreenOf({0.0f, 400.0f}));
  ASSERT_TRUE(dropdown->IsExpanded());
  Tap(ScreenOf({0.0f, -1000.0f}));
  harness.Step();
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->value, 1);
}

// The platform's text entry as a test double: what the field asked of it.
class TextEntry : public TextInputPlatform {
 public:
  void StartTextInput(Vec2, Vec2) override { ++starts; }
  void StopTextInput() override { ++stops; }
  int starts = 0;
  int stops = 0;
};

class InputFieldTest : public UiTest {
 protected:
  InputFieldTest() {
    System().SetTextInputPlatform(&entry);
    field = ui::CreateInputField(*root, "Chat", {{0.5f, 0.5f}, {}, {800.0f, 120.0f}}, "메시지");
    field->onEndEdit.AddListener([this](const std::string& text) { ended.push_back(text); });
  }
  // The engine outlives `entry` and `ended`: a field still focused when the engine goes
  // ends its editing then.
  ~InputFieldTest() override {
    System().SetTextInputPlatform(nullptr);
    field->onEndEdit.RemoveAllListeners();
  }
  void Type(const std::string& text) {
    E().Input().QueueText(text);
    harness.Step();
  }
  TextEntry entry;
  InputField* field;
  std::vector<std::string> ended;
};

TEST_F(InputFieldTest, TappingFocusesAndTypingBackspaceAndEnterEdit) {
  Tap(ScreenOf({}));
  ASSERT_TRUE(field->IsFocused());
  EXPECT_EQ(entry.starts, 1);
  Type("안녕");
  Type("하세요");
  EXPECT_EQ(field->text, "안녕하세요");
  Key(Key::Backspace);
  EXPECT_EQ(field->text, "안녕하세");
  Key(Key::Return);
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"안녕하세"}));
  EXPECT_EQ(entry.stops, 1);
  // Typing while unfocused changes nothing.
  Type("x");
  EXPECT_EQ(field->text, "안녕하세");
}

TEST_F(InputFieldTest, TheCompositionShowsUntilTypedAndTagsStayText) {
  field->ActivateInputField();
  System().SetComposition("하");
  harness.Step();
  EXPECT_EQ(field->textComponent->text, "하");
  EXPECT_FALSE(field->placeholder->Enabled());
  System().SetComposition({});
  Type("한<b>굵게</b>");
  EXPECT_EQ(field->textComponent->text, "한<b>굵게</b>");
  EXPECT_FALSE(field->textComponent->richText);
  // The back key ends editing too; a press elsewhere does as well.
  Key(Key::Escape);
  EXPECT_EQ(ended.size(), 1u);
  field->ActivateInputField();
  Tap(ScreenOf({0.0f, 800.0f}));
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ended.size(), 2u);
}

TEST_F(InputFieldTest, LimitsAndContentTypesFilterWhatIsTyped) {
  field->characterLimit = 3;
  field->ActivateInputField();
  Type("닌자의 길");
  EXPECT_EQ(field->text, "닌자의");
  field->SetText("");
  field->characterLimit = 0;
  field->contentType = InputContentType::IntegerNumber;
  Type("-12a3\n");
  EXPECT_EQ(field->text, "-123");
  field->contentType = InputContentType::Password;
  field->SetText("비밀");
  harness.Step();
  EXPECT_EQ(field->textComponent->text, "**");
}

TEST_F(WidgetsTest, AScrollViewDragsItsContentWithinItsLimits) {
  ScrollRect* scroll = ui::CreateScrollView(*root, "List", {{0.5f, 0.5f}, {}, {800.0f, 400.0f}});
  for (int i = 0; i < 10; ++i) {
    ui::CreateButton(ui::ScrollContent(*scroll), "Row", {{0.5f, 0.5f}, {}, {700.0f, 100.0f}}, std::to_string(i));
  }
  harness.Step();
  // Ten rows of 100 with 10 apart and 10 of padding: 1110 high in a 400 high view.
  EXPECT_NEAR(scroll->content->Size().y, 1110.0f, 0.5f);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-3f);  // at the top
  Drag(ScreenOf({0.0f, -100.0f}), ScreenOf({0.0f, 100.0f}), 4);    // 200 units up
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f - 200.0f / 710.0f, 1e-2f);
  // Far beyond the end: it stops at the bottom.
  Drag(ScreenOf({0.0f, -150.0f}), ScreenOf({0.0f, 150.0f}), 2);
  Drag(ScreenOf({0.0f, -150.0f}), ScreenOf({0.0f, 150.0f}), 2);
  Drag(ScreenOf({0.0f, -150.0f}), ScreenOf({0.0f, 150.0f}), 2);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-3f);
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-3f);
  // The rows outside the viewport take no hits.
  const std::vector<GameObject*> hits = System().RaycastAll(ScreenOf({0.0f, 300.0f}));
  EXPECT_TRUE(std::none_of(hits.begin(), hits.end(), [](GameObject* o) { return o->Name() == "Row"; }));
}

}  // namespace
}  // namespace engine::testing
