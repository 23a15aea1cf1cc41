/*
 * Checks that an interface can be built from JSON and that localized text finds its strings. A
 * template is parsed with a registry of UI component types, built under the root object, stepped
 * for one frame, and then inspected and tapped. The other tests cover a field of the wrong type
 * and the lookup of localized strings with numbered arguments.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/data/ObjectData.h"
#include "engine/data/TemplateFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

class UiDataTest : public UiTest {
 protected:
  // The registry is filled before a test body runs, since both ParseTemplate and BuildObject are
  // handed it to deal with component names such as "Button".
  UiDataTest() { RegisterUIComponents(registry); }
  ComponentRegistry registry;
};

TEST_F(UiDataTest, AnInterfaceWrittenAsATemplateIsBuiltWithItsFields) {
  const char* json = R"({
    "name": "Window",
    "components": [{"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                                                         "sizeDelta": [800, 400]}},
                   {"type": "Image", "fields": {"color": "#FF000080"}},
                   {"type": "Button"}],
    "children": [{"name": "Label",
                  "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                                       "sizeDelta": [0, 0]}},
                                 {"type": "Text", "fields": {"text": "<b>시작</b>", "fontSize": 60, "alignment": 4}},
                                 {"type": "LocalizedText", "fields": {"key": "season{0}", "arguments": ["1"]}}]}]
  })";
  ParseOptions options;
  options.file = "window.json";
  options.components = &registry;
  const DataResult parsed = ParseTemplate(json, options);
  // Asserted because the next step takes parsed.roots.front(), which needs at least one root.
  ASSERT_TRUE(parsed.ok) << parsed.error;
  GameObject* window = BuildObject(E(), parsed.roots.front(), &root->transform(), &registry);
  ASSERT_NE(window, nullptr);
  harness.Step();
  // The last two digits of the template's colour are the alpha: hexadecimal 80 is 128.
  EXPECT_EQ(window->GetComponent<Image>()->color, Color::FromBytes(255, 0, 0, 128));
  // Both anchors are at 0.5, so they span none of the parent and sizeDelta alone gives the size.
  EXPECT_TRUE(NearlyEqual(window->GetComponent<RectTransform>()->Size(), {800.0f, 400.0f}));
  const Text* label = window->transform().Find("Label")->gameObject().GetComponent<Text>();
  // The template gives the alignment as the plain number 4, which has to arrive as this enum
  // value.
  EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
  // The localized text took the place of the template's text (no table: the key is shown,
  // with its argument).
  EXPECT_EQ(label->text, "season1");
  int clicks = 0;
  window->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  // The label is stretched over the whole window, so the tap at the centre lands on it too, and
  // the click still has to reach the Button on its parent.
  Tap(ScreenOf({}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiDataTest, AFieldOfTheWrongTypeIsRefusedWithItsName) {
  const char* json = R"({"name": "Bad", "components": [{"type": "Text", "fields": {"fontSize": "big"}}]})";
  ParseOptions options;
  options.file = "bad.json";
  options.components = &registry;
  const DataResult parsed = ParseTemplate(json, options);
  EXPECT_FALSE(parsed.ok);
  // Only the field's name is looked for, which leaves the rest of the message free to change.
  EXPECT_NE(parsed.error.find("fontSize"), std::string::npos) << parsed.error;
}

TEST_F(UiTest, LocalizedTextsLookUpTheirKeyAndFillInArguments) {
  LocalizedText::SetLookup([](std::string_view key) {
    if (key == "season") return std::string("시즌 {0}");
    if (key == "score") return std::string("{1}점 / {0}위 {2}");
    return std::string(key);
  });
  Text* label = ui::CreateText(*root, "Season", {}, "", 40);
  auto* localized = label->gameObject().AddComponent<LocalizedText>();
  localized->SetKey("season", {"2"});
  // No frame is stepped in between: SetKey has to change the label's text before it returns.
  EXPECT_EQ(label->text, "시즌 2");
  // Missing arguments stay as written; braces that are not arguments too.
  localized->SetKey("score", {"3", "120"});
  // Arguments are chosen by number, not by place: {1} takes the second one, 120, and {0} the
  // first, 3.
  EXPECT_EQ(label->text, "120점 / 3위 {2}");
  localized->SetKey("unknown_key");
  EXPECT_EQ(label->text, "unknown_key");
  // The lookup is static and would outlive this test. The template test above counts on having no
  // table, so that its key is shown as it is.
  LocalizedText::SetLookup({});
}

}  // namespace
}  // namespace engine::testing
