/*
 * Checks when destroyed objects and components really go away. Destroy only marks its target,
 * which stays reachable until the end of the frame; then it is freed and its Ref handles read
 * null. The tests build probes with Make, call Destroy directly or from a probe's hook, step the
 * harness and compare the shared log or the handles.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/headless/HeadlessHarness.h"
#include "tests/engine/core/Probe.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using testing::For;
using testing::Probe;

using DestroyTest = testing::ProbeTest;

TEST_F(DestroyTest, HandleReadsNullOnceTheObjectIsFreedAtTheEndOfTheFrame) {
  Probe* probe = Make("target");
  Ref<GameObject> object = &probe->gameObject();
  Ref<Probe> component = probe;
  bool aliveAfterDestroyInFrame = false;
  Probe* killer = Make("killer");
  killer->onUpdate = [&](Probe&) {
    // Goes through the handle rather than a raw pointer, so the next line can show that it still
    // resolves and that the object already reports IsDestroying.
    Destroy(object.Get());
    aliveAfterDestroyInFrame = object && object->IsDestroying();
  };
  harness.Step(1);
  EXPECT_TRUE(aliveAfterDestroyInFrame);
  EXPECT_FALSE(object);
  EXPECT_FALSE(component);
  EXPECT_EQ(object.Get(), nullptr);
  EXPECT_EQ(engine.Find("target"), nullptr);
}

TEST_F(DestroyTest, DestroyDuringIterationIsSafeAndTheVictimGetsNoMoreUpdates) {
  // The killer updates first and destroys itself and a later object in the same pass.
  Probe* killer = Make("killer");
  Probe* victim = Make("victim");
  Ref<Probe> victimRef = victim;
  killer->onUpdate = [&](Probe& self) {
    Destroy(victimRef.Get());
    Destroy(&self.gameObject());
    Make("newcomer");
  };
  harness.Step(1);
  // FixedUpdate is there because the fixed step ran before the killer's Update; Update is missing
  // because the victim was marked before its turn.
  EXPECT_THAT(For(log, "victim"), ElementsAre("Awake", "OnEnable", "Start", "FixedUpdate", "OnDisable", "OnDestroy"));
  EXPECT_FALSE(victimRef);
  // The newcomer was made during Update, so its Start and first updates come only with this second
  // frame.
  harness.Step(1);
  EXPECT_THAT(For(log, "newcomer"), ElementsAre("Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"));
}

TEST_F(DestroyTest, DestroyingAParentTakesItsChildrenAfterAllOfThemWereDisabled) {
  Probe* parent = Make("parent");
  Probe* child = Make("child", &parent->transform());
  Ref<Probe> childRef = child;
  bool childReachableInParentOnDestroy = false;
  parent->onDestroy = [&](Probe& self) { childReachableInParentOnDestroy = self.transform().Find("child") != nullptr; };
  harness.Step(1);
  log.clear();
  Destroy(&parent->gameObject());
  harness.Step(1);
  // The whole tree is disabled before the first OnDestroy, parent ahead of child in both passes,
  // which is why the parent can still find its child in its hook.
  EXPECT_THAT(log, ElementsAre("parent:OnDisable", "child:OnDisable", "parent:OnDestroy", "child:OnDestroy"));
  EXPECT_TRUE(childReachableInParentOnDestroy);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST_F(DestroyTest, OnDestroyMayDestroyAndCreateMore) {
  Probe* first = Make("first");
  Probe* second = Make("second");
  Ref<Probe> secondRef = second;
  // Runs while the end-of-frame destruction is under way: the object marked here must go in the
  // same step, and the one created here must survive it.
  first->onDestroy = [&](Probe&) {
    Destroy(secondRef.Get());
    Make("phoenix");
  };
  Destroy(&first->gameObject());
  harness.Step(1);
  EXPECT_FALSE(secondRef);
  EXPECT_NE(engine.Find("phoenix"), nullptr);
}

TEST_F(DestroyTest, DestroyingOneComponentLeavesTheObject) {
  Probe* probe = Make("holder");
  GameObject& holder = probe->gameObject();
  Probe* other = holder.AddComponent<Probe>(&log);
  Ref<Probe> destroyed = probe;
  Destroy(probe);
  harness.Step(1);
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(holder.GetComponents<Probe>().size(), 1u);
  EXPECT_EQ(holder.GetComponent<Probe>(), other);
}

TEST_F(DestroyTest, EngineShutdownDestroysEverythingWithCallbacks) {
  // Declared outside the block so that it outlives the local engine, whose shutdown still writes
  // to it.
  std::vector<std::string> shutdownLog;
  {
    HeadlessHarness local;
    local.GetEngine().CreateObject("x")->AddComponent<Probe>(&shutdownLog);
    local.Step(1);
  }
  EXPECT_THAT(For(shutdownLog, "x"), ::testing::Contains("OnDestroy"));
}

}  // namespace
}  // namespace engine
