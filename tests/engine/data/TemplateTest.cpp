/*
 * Exercises data-driven templates end to end: JSON files go into a temporary asset folder,
 * engine.Instantiate turns them into live objects, and the assertions read those objects and the
 * collected error lines. The fixture connects the folder to the engine before a test body runs, so
 * a test has to write its files before it asks for them. The cases go from a single template to
 * nested references and overrides, then to caching, lookup order and refused input. A derived
 * fixture adds map files and takes whole scenes along the same path, checked when registered and
 * built when loaded.
 */
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/engine/data/DataTestSupport.h"

namespace engine {
namespace {

using testing::Child;
using testing::ChildNames;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::TempAssets;
using testing::Tuned;

class TemplateTest : public testing::DataTest {
 protected:
  // Members are initialised before the constructor body, so assets already has its folder when
  // Install asks for the root. The folder holds no test files yet; those written later are still
  // found, because a template is read when it is first asked for.
  TemplateTest() { Install(assets.Root()); }
  TempAssets assets;
};

TEST_F(TemplateTest, TemplateBuildsItsTreeWithLayersTransformsAndTypedFields) {
  assets.Write("Traps/Bomb.json", R"({
    "name": "Bomb", "layer": "Trap",
    "transform": {"scale": [2, 3]},
    "components": [
      {"type": "CircleCollider2D", "fields": {"radius": 0.5, "isTrigger": true}},
      {"type": "Tuned", "fields": {"flag": true, "count": -7, "speed": 3, "label": "폭탄", "offset": [1.5, -2],
                                   "spot": [1, 2], "tags": ["hot", "loud"], "path": [[0, 0], [1, 2.5]]}}
    ],
    "children": [
      {"name": "Fuse", "active": false, "transform": {"position": [0, 0.5, -1], "rotation": 30, "scale": [-1, 1]}},
      {"name": "Shell", "layer": "Default"}
    ]
  })");
  // Position and rotation come from this call, while the scale comes from the file, whose root
  // transform gives nothing else.
  GameObject* bomb = engine.Instantiate("Traps/Bomb", {3, 4, 0}, 90.0f);
  ASSERT_NE(bomb, nullptr);
  // The streamed message is evaluated just when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();

  EXPECT_EQ(bomb->Name(), "Bomb");
  // Layers are written by name in the file and read back as numbers: "Trap" is 9 here.
  EXPECT_EQ(bomb->Layer(), 9);
  EXPECT_EQ(bomb->transform().Position(), Vec3(3, 4, 0));  // where Instantiate put it
  EXPECT_EQ(bomb->transform().LocalScale(), Vec2(2, 3));
  auto* circle = bomb->GetComponent<CircleCollider2D>();
  ASSERT_NE(circle, nullptr);
  EXPECT_FLOAT_EQ(circle->radius, 0.5f);
  EXPECT_TRUE(circle->isTrigger);
  auto* tuned = bomb->GetComponent<Tuned>();
  ASSERT_NE(tuned, nullptr);
  EXPECT_TRUE(tuned->flag);
  EXPECT_EQ(tuned->count, -7);
  // The file gives the whole number 3 for a float field, and it is converted.
  EXPECT_FLOAT_EQ(tuned->speed, 3.0f);
  EXPECT_EQ(tuned->label, "폭탄");
  EXPECT_EQ(tuned->offset, Vec2(1.5f, -2.0f));
  // Two numbers are enough for a Vec3 field; z is then 0.
  EXPECT_EQ(tuned->spot, Vec3(1, 2, 0));
  EXPECT_THAT(tuned->tags, ElementsAre("hot", "loud"));
  EXPECT_THAT(tuned->path, ElementsAre(Vec2(0, 0), Vec2(1, 2.5f)));

  EXPECT_THAT(ChildNames(bomb), ElementsAre("Fuse", "Shell"));
  // An inactive child is still built and still found by name, with its transform applied.
  GameObject* fuse = Child(bomb, "Fuse");
  EXPECT_FALSE(fuse->ActiveSelf());
  EXPECT_EQ(fuse->Layer(), 0);  // no layer given: Default
  // Fuse is read in local values, because the root is moved, turned and scaled and world values
  // would mix that in.
  EXPECT_EQ(fuse->transform().LocalPosition(), Vec3(0, 0.5f, -1));
  EXPECT_FLOAT_EQ(fuse->transform().LocalRotation(), 30.0f);
  EXPECT_EQ(fuse->transform().LocalScale(), Vec2(-1, 1));
}

// Each reference to Traps/Spark starts from the template's own values and lays the entry's keys
// over them. Left changes a good deal and the second child nothing, so the pair shows both what an
// override does and that it stays with its own copy.
TEST_F(TemplateTest, NestedTemplatesTakeOverridesWithoutChangingTheTemplate) {
  assets.Write("Traps/Spark.json", R"({
    "name": "Spark", "layer": "Trap",
    "transform": {"position": [1, 2], "rotation": 45, "scale": [2, 2]},
    "components": [{"type": "CircleCollider2D", "fields": {"radius": 0.1, "friction": 0.9}}],
    "children": [{"name": "Ember"}]
  })");
  assets.Write("Traps/Cluster.json", R"({
    "name": "Cluster",
    "children": [
      {"template": "Traps/Spark", "name": "Left", "layer": "Default", "transform": {"position": [-1, 0]},
       "components": [{"type": "CircleCollider2D", "fields": {"radius": 0.3}},
                      {"type": "Tuned", "fields": {"count": 2}}],
       "children": [{"name": "Tail"}]},
      {"template": "Traps/Spark"}
    ]
  })");
  // A variant: a template whose root is another template.
  assets.Write("Traps/BigSpark.json",
               R"({"template": "Traps/Spark", "name": "BigSpark", "transform": {"scale": [4, 4]}})");

  GameObject* cluster = engine.Instantiate("Traps/Cluster");
  ASSERT_NE(cluster, nullptr);
  // The second reference gives no name, so it keeps the template's "Spark".
  EXPECT_THAT(ChildNames(cluster), ElementsAre("Left", "Spark"));

  GameObject* left = Child(cluster, "Left");
  EXPECT_EQ(left->Layer(), 0);
  // An override replaces a value and does not add to it: (1, 2) becomes (-1, 0), not (0, 2). The
  // transform is merged key by key, so leaving out rotation and scale does not reset them.
  EXPECT_EQ(left->transform().LocalPosition(), Vec3(-1, 0, 0));
  EXPECT_FLOAT_EQ(left->transform().LocalRotation(), 45.0f);  // not overridden: the template's
  EXPECT_EQ(left->transform().LocalScale(), Vec2(2, 2));
  ASSERT_EQ(left->GetComponents<CircleCollider2D>().size(), 1u);  // changed, not added again
  EXPECT_FLOAT_EQ(left->GetComponent<CircleCollider2D>()->radius, 0.3f);
  // Fields merge in the same way: the entry gives a radius and says nothing of friction, which
  // stays 0.9.
  EXPECT_FLOAT_EQ(left->GetComponent<CircleCollider2D>()->friction, 0.9f);
  ASSERT_NE(left->GetComponent<Tuned>(), nullptr);  // missing on the template: added
  EXPECT_EQ(left->GetComponent<Tuned>()->count, 2);
  // Children of the template come first, and those added by the reference follow.
  EXPECT_THAT(ChildNames(left), ElementsAre("Ember", "Tail"));

  // Built after Left from the same template. Its radius of 0.1 and its lack of a Tuned would come
  // out differently if Left's overrides had been written into the shared template.
  GameObject* plain = Child(cluster, "Spark");
  EXPECT_EQ(plain->Layer(), 9);
  EXPECT_EQ(plain->transform().LocalPosition(), Vec3(1, 2, 0));
  EXPECT_FLOAT_EQ(plain->GetComponent<CircleCollider2D>()->radius, 0.1f);
  EXPECT_EQ(plain->GetComponent<Tuned>(), nullptr);
  EXPECT_THAT(ChildNames(plain), ElementsAre("Ember"));

  GameObject* big = engine.Instantiate("Traps/BigSpark");
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->Name(), "BigSpark");
  // The variant's scale takes the place of (2, 2); multiplied, it would be (8, 8).
  EXPECT_EQ(big->transform().LocalScale(), Vec2(4, 4));
  EXPECT_FLOAT_EQ(big->GetComponent<CircleCollider2D>()->radius, 0.1f);
  EXPECT_THAT(ChildNames(big), ElementsAre("Ember"));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// An "override" entry names a child the template has already built and changes it, while an entry
// with "name" or "template" adds a new one. Override paths start at the object whose entry lists
// them, so "Panel/Caption" reaches two levels below Dialog.
TEST_F(TemplateTest, OverridesChangeTheChildrenATemplateBuiltAndAddTheirOwnUnderThem) {
  assets.Write("Props/Frame.json", R"({
    "name": "Frame",
    "children": [{"name": "Panel", "components": [{"type": "Tuned", "fields": {"count": 1, "label": "plain"}}],
                  "children": [{"name": "Caption", "components": [{"type": "Tuned", "fields": {"label": "?"}}]}]},
                 {"name": "Shade"}]
  })");
  // A nested template's child is overridden through the reference, and deeper ones by path.
  assets.Write("Props/Dialog.json", R"({
    "template": "Props/Frame", "name": "Dialog",
    "children": [
      {"override": "Panel", "transform": {"position": [0, 2]},
       "components": [{"type": "Tuned", "fields": {"label": "framed"}}, {"type": "CircleCollider2D"}],
       "children": [{"name": "Body"}, {"template": "Props/Frame", "children": [{"override": "Panel/Caption", "active": false}]}]},
      {"override": "Panel/Caption", "components": [{"type": "Tuned", "fields": {"label": "설정"}}]},
      {"name": "Footer"}
    ]
  })");
  GameObject* dialog = engine.Instantiate("Props/Dialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(errors.empty()) << errors.front();
  // The two override entries add no child at this level; Footer is the one new name.
  EXPECT_THAT(ChildNames(dialog), ElementsAre("Panel", "Shade", "Footer"));
  GameObject* panel = Child(dialog, "Panel");
  EXPECT_EQ(panel->transform().LocalPosition(), Vec3(0, 2, 0));
  ASSERT_EQ(panel->GetComponents<Tuned>().size(), 1u);  // changed, not added again
  EXPECT_EQ(panel->GetComponent<Tuned>()->label, "framed");
  EXPECT_EQ(panel->GetComponent<Tuned>()->count, 1);  // not overridden: the template's
  EXPECT_NE(panel->GetComponent<CircleCollider2D>(), nullptr);
  EXPECT_THAT(ChildNames(panel), ElementsAre("Caption", "Body", "Frame"));
  // This change comes from a separate entry with a path, and works although the entry before it
  // has already changed Panel itself.
  EXPECT_EQ(Child(panel, "Caption")->GetComponent<Tuned>()->label, "설정");
  // A second Frame sits inside the outer Panel, so there are two objects at Panel/Caption, each
  // under its own Frame. The inner override switches off the inner one, and the outer one must
  // stay active.
  EXPECT_FALSE(Child(panel, "Frame/Panel/Caption")->ActiveSelf());
  EXPECT_TRUE(Child(dialog, "Panel/Caption")->ActiveSelf());

  // The template itself is unchanged.
  GameObject* frame = engine.Instantiate("Props/Frame");
  EXPECT_THAT(ChildNames(Child(frame, "Panel")), ElementsAre("Caption"));
  EXPECT_EQ(Child(frame, "Panel/Caption")->GetComponent<Tuned>()->label, "?");
}

TEST_F(TemplateTest, OverrideOfAChildTheTemplateLacksIsRefusedNamingFileObjectAndField) {
  assets.Write("Props/Frame.json", R"({"name": "Frame", "children": [{"name": "Panel"}]})");
  assets.Write("Props/Dialog.json", R"({"name": "Dialog", "children": [
    {"template": "Props/Frame", "children": [{"override": "Pannel", "active": false}]}]})");
  // A frame runs before each of the two counts, so both are taken at the same point and objects
  // still waiting to be removed do not blur the comparison.
  harness.Step(1);
  const std::size_t objectsBefore = engine.ObjectCount();
  // "Pannel" matches no child of Frame, which refuses the whole Dialog and not just that entry.
  EXPECT_EQ(engine.Instantiate("Props/Dialog"), nullptr);
  ASSERT_FALSE(errors.empty());
  // The object path follows the nesting in the file. A reference that gives no name appears as its
  // template path in parentheses, hence (Props/Frame).
  EXPECT_THAT(errors.front(), HasSubstr(assets.Root().generic_string() +
                                        "/Props/Dialog.json: object "
                                        "'Dialog/(Props/Frame)/Pannel': field 'override': the template built no "
                                        "child 'Pannel'"));
  harness.Step(1);
  EXPECT_EQ(engine.ObjectCount(), objectsBefore);  // nothing half-built is left
}

TEST_F(TemplateTest, TemplatesRegisteredInCodeNestAndTakeFieldOverrides) {
  // The builder returns the root it made, and the reference's overrides are applied to that object
  // afterwards. This is why "bright" wins over the "dim" set here.
  engine.Templates().Register("Props/Lamp", [](Engine& e) {
    GameObject* lamp = e.CreateObject("Lamp");
    lamp->AddComponent<Tuned>()->label = "dim";
    return lamp;
  });
  assets.Write("Room.json", R"({"name": "Room", "children": [
    {"template": "Props/Lamp", "transform": {"position": [0, 3]},
     "components": [{"type": "Tuned", "fields": {"label": "bright"}}]}]})");
  GameObject* room = engine.Instantiate("Room");
  ASSERT_NE(room, nullptr);
  // The entry gives no name, so the child is called what the code called it.
  GameObject* lamp = Child(room, "Lamp");
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->GetComponent<Tuned>()->label, "bright");
  EXPECT_EQ(lamp->transform().Position(), Vec3(0, 3, 0));
}

TEST_F(TemplateTest, LoadedFilesAreCachedAndRefusedOnesAreReadAgain) {
  assets.Write("Crate.json", R"({"name": "Crate", "layer": "Lava"})");
  // "Lava" is refused as a layer, so nothing is cached and the next request reads the file again.
  EXPECT_EQ(engine.Instantiate("Crate"), nullptr);
  ASSERT_EQ(LoaderErrors("Crate").size(), 1u);

  assets.Write("Crate.json", R"({"name": "Crate", "layer": "Wall"})");
  GameObject* fixed = engine.Instantiate("Crate");
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(fixed->Layer(), 12);

  assets.Write("Crate.json", R"({"name": "Changed"})");
  GameObject* again = engine.Instantiate("Crate");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Name(), "Crate");  // the loaded template, not the file as it is now
  // Still the one error from the first attempt: neither later call added another.
  EXPECT_EQ(LoaderErrors("Crate").size(), 1u);
}

TEST_F(TemplateTest, CodeTemplatesTakePrecedenceAndUnknownPathsGetTheEnginesOneLine) {
  assets.Write("Managers.json", R"({"name": "FromFile"})");
  engine.Templates().Register("Managers", [](Engine& e) { return e.CreateObject("FromCode"); });
  // Both a file and a builder answer to "Managers"; the object's name tells which one was used.
  ASSERT_NE(engine.Instantiate("Managers"), nullptr);
  EXPECT_EQ(engine.Find("FromCode")->Name(), "FromCode");

  // Besides a name that does not exist, these are a step to the parent folder, an absolute path, a
  // doubled slash and an empty path.
  for (const char* path : {"Nowhere", "../Managers", "/etc/passwd", "Traps//Bomb", ""}) {
    errors.clear();
    EXPECT_EQ(engine.Instantiate(path), nullptr) << path;
    // ElementsAre matches the full list, so a second line from the file loader would fail the test
    // too. The list is cleared for each path to make that possible.
    EXPECT_THAT(errors, ElementsAre("Unknown template '" + std::string(path) + "'"));
  }
}

TEST_F(TemplateTest, ExtraFoldersAreSearchedAfterTheAssetFolderInOrder) {
  TempAssets first;
  TempAssets second;
  assets.Write("Crate.json", R"({"name": "FromAssets"})");
  first.Write("Crate.json", R"({"name": "FromFirst"})");
  first.Write("Barrel.json", R"({"name": "BarrelFromFirst"})");
  second.Write("Barrel.json", R"({"name": "BarrelFromSecond"})");
  second.Write("Props/Lamp.json", R"({"name": "Lamp"})");
  // The fixture has already installed templates with the asset folder alone. This second call on
  // the same engine brings in the extra folders.
  InstallDataTemplates(engine, DataOptions{.assetDirectory = assets.Root(),
                                           .components = &components,
                                           .mapRootComponent = "Map",
                                           .extraDirectories = {first.Root(), second.Root()}});

  EXPECT_EQ(engine.Instantiate("Crate")->Name(), "FromAssets");
  // Barrel is missing from the asset folder and present in both extra ones, so the order of
  // extraDirectories decides.
  EXPECT_EQ(engine.Instantiate("Barrel")->Name(), "BarrelFromFirst");
  EXPECT_EQ(engine.Instantiate("Props/Lamp")->Name(), "Lamp");
  EXPECT_EQ(engine.Instantiate("../Crate"), nullptr);
}

// The maps are copied after the base constructor has connected the folder, which works because
// files are looked up on request. They supply the "Flat" template used below.
class DataSceneTest : public TemplateTest {
 protected:
  DataSceneTest() { assets.CopyTestMaps(); }
};

TEST_F(DataSceneTest, SceneFileBuildsItsRootsWhenLoaded) {
  assets.Write("Scenes/Arena.json", R"({"objects": [
    {"name": "World", "children": [{"template": "Flat", "transform": {"position": [-15, 0]}}]},
    {"name": "Sun", "transform": {"position": [0, 10]}, "components": [{"type": "Tuned", "fields": {"label": "warm"}}]}
  ]})");
  engine.Scenes().Register("Empty", [](Engine&) {});
  ASSERT_TRUE(engine.LoadSceneNow("Empty"));
  ASSERT_TRUE(RegisterDataScene(engine, "Arena", "Scenes/Arena.json"));
  EXPECT_EQ(engine.Find("World"), nullptr);  // nothing is built before the scene loads

  // LoadScene is a request, and its result is checked after a frame has run; LoadSceneNow above
  // needs no such step.
  ASSERT_TRUE(engine.LoadScene("Arena"));
  harness.Step(1);
  EXPECT_EQ(engine.ActiveSceneName(), "Arena");
  GameObject* floor = engine.Find("World/Flat/Ground/Floor");
  ASSERT_NE(floor, nullptr);
  // The Flat reference is shifted by -15, so a floor at x 0 in the world lies at 15 within the
  // map.
  EXPECT_EQ(floor->transform().Position(), Vec3(0, 0.5f, 0));
  GameObject* sun = engine.Find("Sun");
  ASSERT_NE(sun, nullptr);
  EXPECT_EQ(sun->GetComponent<Tuned>()->label, "warm");
  EXPECT_EQ(sun->transform().Position(), Vec3(0, 10, 0));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(DataSceneTest, BrokenSceneIsRefusedAtRegistrationAndTheCurrentSceneStays) {
  assets.Write("Scenes/Broken.json", R"({"objects": [{"name": "World", "children": [{"template": "Flat"}]},
                                                      {"name": "Ghost", "children": [{"template": "Gone"}]}]})");
  engine.Scenes().Register("Home", [](Engine& e) { e.CreateObject("Home"); });
  ASSERT_TRUE(engine.LoadSceneNow("Home"));

  EXPECT_FALSE(RegisterDataScene(engine, "Broken", "Scenes/Broken.json"));
  // Registration follows the references of all the objects: the first one is fine, and the missing
  // template is found in the second.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0],
              HasSubstr("Scenes/Broken.json: object 'Ghost/(Gone)', field 'template': unknown template 'Gone'"));
  EXPECT_FALSE(engine.Scenes().Contains("Broken"));
  EXPECT_FALSE(RegisterDataScene(engine, "Missing", "Scenes/Missing.json"));
  EXPECT_THAT(errors.back(), HasSubstr("Scenes/Missing.json: cannot be read"));

  // A frame runs before the last checks, so a scene change left pending by the failed
  // registrations would show.
  harness.Step(1);
  EXPECT_EQ(engine.ActiveSceneName(), "Home");
  EXPECT_NE(engine.Find("Home"), nullptr);
}

}  // namespace
}  // namespace engine
