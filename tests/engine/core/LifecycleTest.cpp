/*
 * Checks the order of component callbacks by stepping a headless engine and comparing the log that
 * the probes write. The harness and the log come from the fixture, and a probe's hooks let a test
 * create objects in the middle of a callback. Waking and enabling happen as soon as an object is
 * made, unless it is inactive or a construction group is open, while Start waits for a pass of the
 * frame loop. Several tests clear the log first, so that only the later callbacks are compared.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/headless/HeadlessHarness.h"
#include "tests/engine/core/Probe.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using testing::For;
using testing::Probe;

using LifecycleTest = testing::ProbeTest;

TEST_F(LifecycleTest, CallbacksRunInEngineOrderOverAnObjectsLife) {
  Probe* probe = Make("a");
  harness.Step(2);
  Destroy(&probe->gameObject());
  // The third step adds no update callbacks: the destroyed object gets only OnDisable and
  // OnDestroy.
  harness.Step(1);
  EXPECT_THAT(For(log, "a"), ElementsAre("Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate",
                                         "FixedUpdate", "Update", "LateUpdate", "OnDisable", "OnDestroy"));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
  Probe* spawner = Make("spawner");
  int frame = 0;
  spawner->onUpdate = [&](Probe&) {
    // Start has already been passed in this frame, so the new object wakes now but is neither
    // started nor updated until the next one.
    if (++frame == 1) Make("late");
  };
  harness.Step(1);
  EXPECT_THAT(For(log, "late"), ElementsAre("Awake", "OnEnable"));
  harness.Step(1);
  EXPECT_THAT(For(log, "late"), ElementsAre("Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"));
}

TEST_F(LifecycleTest, ObjectCreatedDuringFixedUpdateStartsBeforeTheSameFramesUpdate) {
  Probe* spawner = Make("spawner");
  bool spawned = false;
  spawner->onFixedUpdate = [&](Probe&) {
    // The exchange returns the old flag, so just the first call creates an object. It misses this
    // frame's FixedUpdate but is started in time for Update.
    if (!std::exchange(spawned, true)) Make("physics");
  };
  harness.Step(1);
  EXPECT_THAT(For(log, "physics"), ElementsAre("Awake", "OnEnable", "Start", "Update", "LateUpdate"));
}

TEST_F(LifecycleTest, ObjectCreatedInStartIsStartedBeforeAnyUpdate) {
  Probe* spawner = Make("spawner");
  // Objects made by a Start callback must be picked up by the same start pass, or the child would
  // miss its updates in this frame.
  spawner->onStart = [&](Probe&) { Make("child"); };
  harness.Step(1);
  EXPECT_THAT(For(log, "child"), ElementsAre("Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"));
}

TEST_F(LifecycleTest, DeactivationDisablesTheWholeHierarchyAndReactivationDoesNotAwakeAgain) {
  Probe* parent = Make("parent");
  Make("child", &parent->transform());
  harness.Step(1);
  log.clear();

  // Parent and child are both disabled, parent first, and the step that follows gives neither an
  // update.
  parent->gameObject().SetActive(false);
  harness.Step(1);
  EXPECT_THAT(log, ElementsAre("parent:OnDisable", "child:OnDisable"));
  // Find passes over inactive objects unless its second argument is true.
  EXPECT_FALSE(engine.Find("parent/child"));
  EXPECT_TRUE(engine.Find("parent/child", true));

  log.clear();
  parent->gameObject().SetActive(true);
  harness.Step(1);
  EXPECT_THAT(For(log, "child"), ElementsAre("OnEnable", "FixedUpdate", "Update", "LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnlyWhenFirstActivated) {
  GameObject* object = engine.CreateObject("sleeper");
  // This must come before the component is added, since adding one to an active object wakes it at
  // once.
  object->SetActive(false);
  object->AddComponent<Probe>(&log);
  harness.Step(1);
  EXPECT_TRUE(log.empty());
  object->SetActive(true);
  harness.Step(1);
  EXPECT_THAT(For(log, "sleeper"), ElementsAre("Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButStartsOnlyOnceEnabled) {
  GameObject* object = engine.CreateObject("c");
  // The open group holds back waking until EndConstruction, which leaves time to disable the
  // probe. Without it, OnEnable would already be in the log.
  engine.BeginConstruction();
  Probe* probe = object->AddComponent<Probe>(&log);
  probe->SetEnabled(false);
  engine.EndConstruction();
  harness.Step(1);
  EXPECT_THAT(For(log, "c"), ElementsAre("Awake"));
  probe->SetEnabled(true);
  harness.Step(1);
  // Switching off and on again logs both callbacks without a step, and Start is not repeated.
  probe->SetEnabled(false);
  probe->SetEnabled(true);
  EXPECT_THAT(For(log, "c"), ElementsAre("Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate",
                                         "OnDisable", "OnEnable"));
}

TEST_F(LifecycleTest, TemplateObjectsAllExistBeforeTheFirstAwake) {
  bool childSeenInAwake = false;
  engine.Templates().Register("Tree", [&](Engine& e) {
    GameObject* root = e.CreateObject("root");
    Probe* rootProbe = root->AddComponent<Probe>(&log);
    // The hook is set after the probe is added and still runs, because Instantiate wakes nothing
    // until the builder has returned. That is also why the root can find a leaf created after it.
    rootProbe->onAwake = [&](Probe& self) {
      Transform* leaf = self.transform().Find("leaf");
      childSeenInAwake = leaf != nullptr && leaf->gameObject().GetComponent<Probe>() != nullptr;
    };
    e.CreateObject("leaf", &root->transform())->AddComponent<Probe>(&log);
    return root;
  });
  GameObject* root = engine.Instantiate("Tree", {3.0f, 4.0f, 0.0f}, 90.0f);
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(childSeenInAwake);
  EXPECT_THAT(log, ElementsAre("root:Awake", "root:OnEnable", "leaf:Awake", "leaf:OnEnable"));
  EXPECT_TRUE(NearlyEqual(root->transform().Position(), Vec3(3.0f, 4.0f, 0.0f)));
  EXPECT_FLOAT_EQ(root->transform().Rotation(), 90.0f);
  EXPECT_EQ(engine.Instantiate("Missing"), nullptr);
}

TEST_F(LifecycleTest, ComponentLookupOnObjectChildrenAndParents) {
  Probe* parent = Make("parent");
  GameObject* middle = engine.CreateObject("middle", &parent->transform());
  Probe* leaf = Make("leaf", &middle->transform());
  EXPECT_EQ(middle->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(middle->GetComponentInParent<Probe>(), parent);
  EXPECT_EQ(middle->GetComponentInChildren<Probe>(), leaf);
  // The search includes the object it starts from: parent and leaf make 2, and middle has no
  // probe.
  EXPECT_EQ(parent->gameObject().GetComponentsInChildren<Probe>().size(), 2u);
  leaf->gameObject().SetActive(false);
  EXPECT_EQ(middle->GetComponentInChildren<Probe>(), nullptr);
  EXPECT_EQ(middle->GetComponentInChildren<Probe>(true), leaf);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

using LifecycleEdgeTest = testing::ProbeTest;

TEST_F(LifecycleEdgeTest, ObjectDestroyedInsideAConstructionGroupNeverWakes) {
  engine.BeginConstruction();
  Probe* doomed = Make("doomed");
  // An object that has not woken is dropped without any callback, not even OnDestroy.
  Destroy(&doomed->gameObject());
  engine.EndConstruction();
  harness.Step(1);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(engine.Find("doomed"), nullptr);
}

TEST_F(LifecycleEdgeTest, ARefusedTemplateFileIsReportedByItsLoaderAlone) {
  std::vector<std::string> errors;
  ScopedLogSink sink([&](const LogRecord& r) {
    if (r.level == LogLevel::Error) errors.push_back(r.text);
  });
  // The flag in the result tells Instantiate that the loader has already logged the error, so it
  // adds none. An empty result means the template was not found, and Instantiate then reports the
  // unknown name itself.
  engine.Templates().SetLoader([](std::string_view path) {
    if (path == "Broken") {
      Log::Error("Broken.json: object 'root': field 'x': not a number");
      return TemplateLoad{nullptr, true};
    }
    return TemplateLoad{};
  });
  EXPECT_EQ(engine.Instantiate("Broken"), nullptr);
  EXPECT_EQ(engine.Instantiate("Nowhere"), nullptr);
  EXPECT_EQ(errors, (std::vector<std::string>{"Broken.json: object 'root': field 'x': not a number",
                                              "Unknown template 'Nowhere'"}));
}

}  // namespace
}  // namespace engine
