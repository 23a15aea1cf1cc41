/*
 * Checks scene changes and the registry that creates components and sets their fields by name. The
 * scene tests register two small scenes, load one at once with LoadSceneNow, then ask for another
 * with LoadScene, which waits until the end of the frame; handles show which objects survived. The
 * registry test binds names to the members of a sample component, then writes values through those
 * names and checks the error texts for bad names and types.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/headless/HeadlessHarness.h"
#include "tests/engine/core/Probe.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using testing::Probe;

class SceneTest : public ::testing::Test {
 protected:
  // Declared before the harness so that it is destroyed after it, as the scenes' probes still log
  // while the engine shuts down.
  std::vector<std::string> log;
  HeadlessHarness harness;
  Engine& engine = harness.GetEngine();

  void SetUp() override {
    // Only stores the builder; the object is created when the scene is loaded.
    engine.Scenes().Register("First", [this](Engine& e) { e.CreateObject("scenery")->AddComponent<Probe>(&log); });
    engine.Scenes().Register("Second", [this](Engine& e) { e.CreateObject("other")->AddComponent<Probe>(&log); });
  }
};

TEST_F(SceneTest, SceneChangeHappensAtTheEndOfTheFrameAndKeepsPersistentObjects) {
  ASSERT_TRUE(engine.LoadSceneNow("First"));
  GameObject* keeper = engine.CreateObject("keeper");
  // Handles rather than raw pointers, because the scene change may free these objects and only a
  // handle can then be asked safely.
  Ref<GameObject> keeperRef = keeper;
  Ref<GameObject> sceneryRef = engine.Find("scenery");
  engine.DontDestroyOnLoad(keeper);
  harness.Step(1);

  ASSERT_TRUE(engine.LoadScene("Second"));
  EXPECT_EQ(engine.ActiveSceneName(), "First");  // not yet
  EXPECT_TRUE(sceneryRef);
  harness.Step(1);
  EXPECT_EQ(engine.ActiveSceneName(), "Second");
  EXPECT_FALSE(sceneryRef);
  EXPECT_TRUE(keeperRef);
  EXPECT_NE(engine.Find("other"), nullptr);
  EXPECT_EQ(engine.Scenes().Names().front(), "First");
}

TEST_F(SceneTest, UnknownSceneIsRefusedAndTheGameStaysWhereItWas) {
  ASSERT_TRUE(engine.LoadSceneNow("First"));
  std::vector<std::string> errors;
  ScopedLogSink sink([&](const LogRecord& r) {
    if (r.level == LogLevel::Error) errors.push_back(r.text);
  });
  EXPECT_FALSE(engine.LoadScene("Nowhere"));
  // Gives a wrongly accepted change the end of a frame in which to happen, so the name check below
  // means something.
  harness.Step(1);
  EXPECT_EQ(engine.ActiveSceneName(), "First");
  EXPECT_THAT(errors, ElementsAre("Scene 'Nowhere' does not exist"));
}

TEST_F(SceneTest, ChildrenFollowTheirRootIntoPersistence) {
  ASSERT_TRUE(engine.LoadSceneNow("First"));
  GameObject* root = engine.CreateObject("root");
  GameObject* child = engine.CreateObject("child", &root->transform());
  Ref<GameObject> childRef = child;
  engine.DontDestroyOnLoad(child);  // marks the whole tree, as its root goes with it
  engine.LoadScene("Second");
  harness.Step(1);
  EXPECT_TRUE(childRef);
  // The scene name is read from the child, which shows that the mark reached it as well as the
  // root.
  EXPECT_EQ(child->Scene(), PERSISTENT_SCENE);
}

class Tuned : public Component {
 public:
  enum class Mode { Calm = 0, Wild = 1 };
  bool flag = false;
  int count = 0;
  float speed = 0.0f;  // units per second
  std::string label;
  Vec2 offset;
  Mode mode = Mode::Calm;
};

TEST(ComponentRegistryTest, ComponentsAndFieldsByNameWithClearErrors) {
  ComponentRegistry registry;
  // Each Add ties a name to a member pointer, and the member's type decides which values SetField
  // will take for that name.
  registry.Register<Tuned>("Tuned", [](FieldList<Tuned>& f) {
    f.Add("flag", &Tuned::flag).Add("count", &Tuned::count).Add("speed", &Tuned::speed);
    f.Add("label", &Tuned::label).Add("offset", &Tuned::offset).Add("mode", &Tuned::mode);
  });
  HeadlessHarness harness;
  GameObject* object = harness.GetEngine().CreateObject("tuned");
  std::string error;
  EXPECT_EQ(registry.AddTo(*object, "Nope", &error), nullptr);
  EXPECT_EQ(error, "unknown component 'Nope'");

  Component* added = registry.AddTo(*object, "Tuned", &error);
  ASSERT_NE(added, nullptr);
  // The cast holds because "Tuned" was registered for this very type.
  auto* tuned = static_cast<Tuned*>(added);
  EXPECT_TRUE(registry.SetField(*tuned, "flag", true));
  EXPECT_TRUE(registry.SetField(*tuned, "speed", 3));  // an int is fine for a float
  EXPECT_TRUE(registry.SetField(*tuned, "label", std::string("닌자")));
  EXPECT_TRUE(registry.SetField(*tuned, "offset", Vec2{1.0f, 2.0f}));
  // Enum fields are set and read as their int value, so 1 becomes Wild here and comes back as 1
  // from the getter below.
  EXPECT_TRUE(registry.SetField(*tuned, "mode", 1));
  EXPECT_TRUE(tuned->flag);
  EXPECT_EQ(tuned->speed, 3.0f);
  EXPECT_EQ(tuned->label, "닌자");
  EXPECT_EQ(tuned->offset, Vec2(1.0f, 2.0f));
  EXPECT_EQ(tuned->mode, Tuned::Mode::Wild);
  EXPECT_EQ(std::get<int>(registry.Find("Tuned")->Field("mode")->get(*tuned)), 1);

  // A string is not converted to a number: the call returns false, and the message names the
  // field, the expected type and the given one.
  EXPECT_FALSE(registry.SetField(*tuned, "count", std::string("many"), &error));
  EXPECT_EQ(error, "field 'count' expects int, got string");
  EXPECT_FALSE(registry.SetField(*tuned, "colour", 1, &error));
  EXPECT_EQ(error, "unknown field 'colour' of component 'Tuned'");
  EXPECT_EQ(registry.NameOf(*tuned), "Tuned");
}

}  // namespace
}  // namespace engine
