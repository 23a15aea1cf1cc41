/*
 * Checks that level objects can be described in data, from JSON text and from a map, and that the
 * built objects then work together. The fixture fills its own component registry; Parse checks
 * text against it, and BuildObject turns a parsed root into live objects in the headless engine.
 * The map test goes through installed templates and Instantiate instead, then drops ninjas into
 * the stage and reads the outcome from an ObserverLog. Components have to be registered before any
 * text or map that names them is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/data/DataLoader.h"
#include "engine/data/ObjectData.h"
#include "engine/data/TemplateFormat.h"
#include "engine/physics/PhysicsComponents.h"
#include "game/level_objects/CaptureObjects.h"
#include "game/level_objects/FailedWhenAttacked.h"
#include "game/level_objects/FailedWhenContact.h"
#include "game/level_objects/LevelObjectsContent.h"
#include "game/level_objects/Quest.h"
#include "game/level_objects/QuestCounter.h"
#include "game/level_objects/QuestObserver.h"
#include "game/level_objects/Questables.h"
#include "game/level_objects/SuccessContact.h"
#include "game/level_objects/WeaponDestroyable.h"
#include "tests/game/level_objects/LevelObjectsFixture.h"
#include "tests/support/SourcePaths.h"

namespace game {
namespace {

class LevelObjectsDataTest : public game::testing::LevelObjectsTest {
 protected:
  void SetUp() override {
    LevelObjectsTest::SetUp();
    engine::RegisterPhysicsComponents(registry);
    RegisterQuestComponents(registry);
  }
  // Parses only and creates no objects. The file name is just a label for error messages, since
  // the text comes from the string.
  engine::DataResult Parse(const std::string& text) {
    engine::ParseOptions options;
    options.file = "Stage.json";
    // Component types and their fields are looked up here, so a wrong field is refused while
    // parsing, before anything is built.
    options.components = &registry;
    return engine::ParseTemplate(text, options);
  }
  engine::ComponentRegistry registry;
};

TEST_F(LevelObjectsDataTest, EveryComponentAndFieldCanBeWrittenInData) {
  // One root with five children that between them carry the quest components and their fields;
  // BoxCollider2D is the reason the physics components are registered too.
  const engine::DataResult parsed = Parse(R"({"name": "Stage", "children": [
    {"name": "Door", "components": [{"type": "Quest", "fields": {"Id": 3}},
      {"type": "DestroyWhenQuestCompleted", "fields": {"QuestId": 2, "Requirement": 3}}]},
    {"name": "Goal", "components": [{"type": "SuccessWhenQuestCompleted", "fields": {"QuestId": 4}}]},
    {"name": "Finish", "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": true}},
      {"type": "SuccessContactObserver"}]},
    {"name": "Runner", "components": [{"type": "SuccessContactSubject"}]},
    {"name": "Switch", "components": [{"type": "ContactQuestable"}, {"type": "WeaponQuestable"},
      {"type": "WeaponDestroyable"}]},
    {"name": "Spikes", "components": [{"type": "FailedWhenContact"}, {"type": "FailedWhenAttacked"},
      {"type": "CaptureObjects"}]}]})");
  ASSERT_TRUE(parsed.ok) << parsed.error;
  engine::GameObject* stage = engine::BuildObject(engine, parsed.roots[0], nullptr, &registry);
  ASSERT_NE(stage, nullptr);
  // The name must be that of an existing child, because the result of Find is dereferenced
  // straight away.
  auto child = [&](const char* name) { return &stage->transform().Find(name)->gameObject(); };

  EXPECT_EQ(child("Door")->GetComponent<Quest>()->Id, 3);
  const auto* door = child("Door")->GetComponent<DestroyWhenQuestCompleted>();
  EXPECT_EQ(door->QuestId, 2);
  EXPECT_EQ(door->Requirement, 3);
  // Goal's data gives only QuestId, so Requirement keeps the value the component starts with.
  EXPECT_EQ(child("Goal")->GetComponent<SuccessWhenQuestCompleted>()->Requirement, 1);  // the default
  EXPECT_NE(child("Finish")->GetComponent<SuccessContactObserver>(), nullptr);
  EXPECT_NE(child("Runner")->GetComponent<SuccessContactSubject>(), nullptr);
  EXPECT_NE(child("Switch")->GetComponent<ContactQuestable>(), nullptr);
  EXPECT_NE(child("Switch")->GetComponent<WeaponQuestable>(), nullptr);
  EXPECT_NE(child("Switch")->GetComponent<WeaponDestroyable>(), nullptr);
  EXPECT_NE(child("Spikes")->GetComponent<FailedWhenContact>(), nullptr);
  EXPECT_NE(child("Spikes")->GetComponent<FailedWhenAttacked>(), nullptr);
  EXPECT_NE(child("Spikes")->GetComponent<CaptureObjects>(), nullptr);
  // The counters built from data listen.
  EXPECT_EQ(QuestObserver::OnQuest().Size(), 2u);
}

TEST_F(LevelObjectsDataTest, AWrongFieldIsRefusedByNameAndBuildsNothing) {
  const std::size_t before = engine.ObjectCount();
  // Two different mistakes: text where Id needs a number, and QuestId, a field of the counters
  // that Quest itself does not have.
  for (const char* text : {R"({"name": "Door", "components": [{"type": "Quest", "fields": {"Id": "three"}}]})",
                           R"({"name": "Door", "components": [{"type": "Quest", "fields": {"QuestId": 3}}]})"}) {
    const engine::DataResult parsed = Parse(text);
    EXPECT_FALSE(parsed.ok);
    // The expected text stops after "Quest." so that it fits both messages, one naming Id and the
    // other QuestId.
    EXPECT_NE(parsed.error.find("Stage.json: object 'Door', field 'Quest."), std::string::npos) << parsed.error;
  }
  EXPECT_EQ(engine.ObjectCount(), before);
}

// A map places the stage objects: fields as object properties, fieldless reporters through
// the templates its objects are instances of.
TEST_F(LevelObjectsDataTest, AStageMapWiresItsQuestStepsCountersAndFinish) {
  engine::DataOptions options;
  options.assetDirectory = test_support::SourcePath("tests/maps").string();
  options.components = &registry;
  options.mapRootComponent = "";
  // Must come before Instantiate, which finds "QuestGate" among the templates installed here.
  engine::InstallDataTemplates(engine, options);
  game::testing::ObserverLog log;
  engine::GameObject* map = engine.Instantiate("QuestGate");
  // If the map could not be built, the last logged error becomes the failure message.
  ASSERT_NE(map, nullptr) << (errors.empty() ? "" : errors.back());
  // Held as a Ref because the test expects the door to be destroyed and asks about it afterwards.
  engine::Ref<engine::GameObject> door = &map->transform().Find("Wall/Door")->gameObject();

  MakeNinja({5.0f, 1.5f});  // into the switch: quest step 2, the door needs two
  Step(5);
  // One entry after five steps: the contact is reported once, not at every step. The ninja brings
  // no achiever, hence nullopt.
  EXPECT_EQ(log.quests, (std::vector<std::pair<int, Achiever>>{{2, std::nullopt}}));
  EXPECT_TRUE(door);
  // A second ninja makes the second report while the first stays in the stage. That brings step 2
  // to the door's requirement of two, and the door goes.
  MakeNinja({5.5f, 1.5f});
  Step(5);
  EXPECT_EQ(log.quests.size(), 2u);
  EXPECT_FALSE(door);

  // Neither the quest reports nor the opened door may count as a success; only the finish does.
  EXPECT_TRUE(log.successes.empty());
  // MakeNinja does not add a SuccessContactSubject, so this ninja gets one here to be recognised
  // by the finish at x = 20.
  MakeNinja({20.0f, 1.5f})->gameObject().AddComponent<SuccessContactSubject>();
  Step(5);
  EXPECT_EQ(log.successes, (std::vector<Achiever>{std::nullopt}));
}

}  // namespace
}  // namespace game
