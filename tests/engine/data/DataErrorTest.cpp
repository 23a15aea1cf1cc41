/*
 * Feeds broken templates and Tiled maps to the data loader and checks that each is refused with
 * one message that names the place and the problem. Each entry of CASES supplies files to write,
 * or relies on a copied test map, plus the path to instantiate and the fragments its message must
 * contain. The fixture prepares a fresh asset folder per case, and the test then shows that a
 * second attempt fails in the same way and that valid templates still load. A last test calls the
 * parsers directly, without an engine or files.
 */
#include "engine/data/TemplateFormat.h"
#include "engine/data/TiledMap.h"
#include "tests/engine/data/DataTestSupport.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using testing::TempAssets;

struct ErrorCase {
  const char* label;
  // Empty when the broken file is one of the copied test maps, as for the Malformed paths.
  std::vector<std::pair<std::string, std::string>> files;  // written into the asset folder
  std::string path;                                        // what is instantiated
  // Fragments that must each occur in the single message; their order is not checked.
  std::vector<std::string> mentions;                       // file, object, field, problem
};

// Files of a template fanning out to `children` copies of the level below, `levels` deep.
std::vector<std::pair<std::string, std::string>> FanOut(int levels, int children) {
  // Level 0 is a leaf, and each level above it refers to the one below `children` times. The
  // object count grows as a power while the files stay few: FanOut(3, 60) writes four files that
  // stand for 1, 61, 3661 and 219661 objects, well over the limit of 100000.
  std::vector<std::pair<std::string, std::string>> files{{"Boom/L0.json", R"({"name": "L0"})"}};
  for (int level = 1; level <= levels; ++level) {
    std::string text = R"({"name": "L)" + std::to_string(level) + R"(", "children": [)";
    for (int i = 0; i < children; ++i) {
      // The separator goes before each entry but the first, since JSON allows no trailing comma.
      text += std::string(i > 0 ? ", " : "") + R"({"template": "Boom/L)" + std::to_string(level - 1) + "\"}";
    }
    files.emplace_back("Boom/L" + std::to_string(level) + ".json", text + "]}");
  }
  return files;
}

// Templates each holding the next: Chain/T0 holds Chain/T1 ... up to Chain/T<count - 1>.
std::vector<std::pair<std::string, std::string>> Chain(int count) {
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 0; i < count; ++i) {
    std::string text = R"({"name": "T)" + std::to_string(i) + R"(")";
    // The last template gets no children, so the chain ends without a missing file. With 20
    // templates the limit of 16 is met first: T0 to T15 are 16 levels, and the message names T15
    // as the one that asks for T16.
    if (i + 1 < count) text += R"(, "children": [{"template": "Chain/T)" + std::to_string(i + 1) + R"("}])";
    files.emplace_back("Chain/T" + std::to_string(i) + ".json", text + "}");
  }
  return files;
}

std::string Nested(int depth) {
  // Opening and closing brackets balance, so the text is well-formed JSON and its depth is what
  // gets refused.
  return R"({"name": "Deep", "components": )" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

const ErrorCase CASES[] = {
    {"bad JSON",
     {{"Traps/Bad.json", "{\"name\": \"Bad\",\n  \"layer\": }"}},
     "Traps/Bad",
     {"Traps/Bad.json: not valid JSON", "line 2, column 12"}},
    {"not an object",
     {{"Traps/List.json", "[1, 2]"}},
     "Traps/List",
     {"Traps/List.json: object '(root)'", "expected an object, got an array"}},
    {"missing name",
     {{"Box.json", R"({"components": []})"}},
     "Box",
     {"Box.json: object '(root)', field 'name'", "missing"}},
    {"unknown object field",
     {{"Box.json", R"({"name": "Box", "compnents": []})"}},
     "Box",
     {"Box.json: object 'Box', field 'compnents'", "unknown field"}},
    {"unknown template",
     {{"Traps/Outer.json", R"({"name": "Outer", "children": [{"template": "Traps/Nowhere", "name": "Hole"}]})"}},
     "Traps/Outer",
     {"Traps/Outer.json: object 'Outer/Hole', field 'template'", "unknown template 'Traps/Nowhere'"}},
    {"unknown component",
     {{"Box.json", R"({"name": "Box", "components": [{"type": "BoxCollider2D"}, {"type": "Jetpack"}]})"}},
     "Box",
     {"Box.json: object 'Box', field 'components[1].type'", "unknown component 'Jetpack'"}},
    {"unknown field",
     {{"Box.json", R"({"name": "Box", "components": [{"type": "BoxCollider2D", "fields": {"sise": [1, 1]}}]})"}},
     "Box",
     {"Box.json: object 'Box', field 'BoxCollider2D.sise'", "unknown field 'sise' of component 'BoxCollider2D'"}},
    {"unknown layer",
     {{"Box.json", R"({"name": "Box", "children": [{"name": "Lid", "layer": "Lava"}]})"}},
     "Box",
     {"Box.json: object 'Box/Lid', field 'layer'", "unknown layer 'Lava'"}},
    {"string for a float",
     {{"Box.json",
       R"({"name": "Box", "children": [{"name": "Lid", "components": [{"type": "CircleCollider2D", "fields": {"radius": "big"}}]}]})"}},
     "Box",
     {"Box.json: object 'Box/Lid', field 'CircleCollider2D.radius'", "expected a number, got a string"}},
    {"fraction for an int",
     {{"Box.json", R"({"name": "Box", "components": [{"type": "Tuned", "fields": {"count": 2.5}}]})"}},
     "Box",
     {"Box.json: object 'Box', field 'Tuned.count'", "expected an integer, got 2.5"}},
    {"short vector",
     {{"Box.json", R"({"name": "Box", "transform": {"position": [1]}})"}},
     "Box",
     {"Box.json: object 'Box', field 'transform.position'", "expected [x, y] or [x, y, z]"}},
    {"absurd coordinate",
     {{"Box.json", R"({"name": "Box", "transform": {"scale": [1e30, 1]}})"}},
     "Box",
     {"Box.json: object 'Box', field 'transform.scale'", "out of range"}},
    {"template containing itself",
     {{"Loop/A.json", R"({"name": "A", "children": [{"template": "Loop/B", "name": "ToB"}]})"},
      {"Loop/B.json", R"({"name": "B", "children": [{"template": "Loop/A", "name": "ToA"}]})"}},
     "Loop/A",
     {"Loop/B.json: object 'B/ToA', field 'template'", "would contain itself (Loop/A -> Loop/B -> Loop/A)"}},
    {"map containing itself",
     {},
     "Malformed/SelfNesting",
     {"Malformed/SelfNesting.tmj: object 'Mirror' (id 2) in layer 'Ground', class 'Malformed/SelfNesting'",
      "would contain itself"}},
    {"templates nested too deep",
     Chain(20),
     "Chain/T0",
     {"Chain/T15.json: object 'T15/(Chain/T16)', field 'template'", "templates nested more than 16 deep"}},
    {"too many objects", FanOut(3, 60), "Boom/L3", {"Boom/L3.json: object 'L3/(Boom/L2)", "more than 100000 objects"}},
    {"arrays nested too deep",
     {{"Deep.json", Nested(500)}},
     "Deep",
     {"Deep.json: line 1", "nested more than 128 deep"}},
    {"bad JSON map", {}, "Malformed/Truncated", {"Malformed/Truncated.tmj: not valid JSON"}},
    {"isometric map",
     {},
     "Malformed/Isometric",
     {"Malformed/Isometric.tmj: map, field 'orientation'", "only orthogonal maps"}},
    {"infinite map",
     {},
     "Malformed/Infinite",
     {"Malformed/Infinite.tmj: map, field 'infinite'", "infinite maps are not supported"}},
    {"wrong map property type",
     {},
     "Malformed/WrongType",
     {"Malformed/WrongType.tmj: map, property 'IsBig'", "expected a bool property, got a string property"}},
    {"unknown root component",
     {},
     "Malformed/UnknownRootComponent",
     {"Malformed/UnknownRootComponent.tmj: map, property 'rootComponent'", "unknown component 'Level'"}},
    {"unknown physics layer",
     {},
     "Malformed/UnknownPhysicsLayer",
     {"Malformed/UnknownPhysicsLayer.tmj: layer 'Hazards', property 'physicsLayer'", "unknown physics layer 'Lava'"}},
    {"unknown template class",
     {},
     "Malformed/UnknownTemplate",
     {"Malformed/UnknownTemplate.tmj: object 'Spinner' (id 2) in layer 'Ground', class 'Test/Nope'",
      "unknown template 'Test/Nope'"}},
    {"unknown field property",
     {},
     "Malformed/UnknownField",
     {"Malformed/UnknownField.tmj: object 'Ball' (id 2) in layer 'Ground', property 'Rigidbody2D.weight'",
      "unknown field 'weight'"}},
    {"unknown component property",
     {},
     "Malformed/UnknownComponent",
     {"Malformed/UnknownComponent.tmj: object 'Ball' (id 2) in layer 'Ground', property 'Jetpack.power'",
      "unknown component 'Jetpack'"}},
    {"wrong field property type",
     {},
     "Malformed/WrongFieldType",
     {"Malformed/WrongFieldType.tmj: object 'Ball' (id 2) in layer 'Ground', property 'CircleCollider2D.radius'",
      "expected a float property, got a string property"}},
    {"Tiled object template",
     {{"Inline/Tx.tmj", R"({"type": "map", "orientation": "orthogonal", "tilewidth": 32, "tileheight": 32, "height": 2,
       "layers": [{"type": "objectgroup", "name": "Stuff", "objects": [{"id": 4, "template": "bomb.tx", "x": 0, "y": 0}]}]})"}},
     "Inline/Tx",
     {"Inline/Tx.tmj: object id 4 in layer 'Stuff', field 'template'",
      "Tiled object templates (.tx) are not supported"}},
    {"override outside a template",
     {{"Box.json", R"({"name": "Box", "children": [{"name": "Lid", "children": [{"override": "Hinge"}]}]})"}},
     "Box",
     {"Box.json: object 'Box/Lid/Hinge', field 'override'", "only a child of an object built from a template"}},
    {"override that renames",
     {{"Lid.json", R"({"name": "Lid", "children": [{"name": "Hinge"}]})"},
      {"Box.json",
       R"({"name": "Box", "children": [{"template": "Lid", "children": [{"override": "Hinge", "name": "Pin"}]}]})"}},
     "Box",
     {"Box.json: object 'Box/(Lid)/Hinge', field 'override'", "keeps the name of the child it changes"}},
    {"override that is a template too",
     {{"Lid.json", R"({"name": "Lid", "children": [{"name": "Hinge"}]})"},
      {"Box.json",
       R"({"name": "Box", "children": [{"template": "Lid", "children": [{"template": "Lid", "override": "Hinge"}]}]})"}},
     "Box",
     {"Box.json: object 'Box/(Lid)/Hinge', field 'override'", "either overrides a child or is built from a template"}},
    {"duplicate well-known name",
     {{"Inline/Twice.tmj",
       R"({"type": "map", "orientation": "orthogonal", "tilewidth": 32, "tileheight": 32, "height": 2,
       "layers": [{"type": "objectgroup", "name": "A", "objects": [{"id": 1, "name": "SpawnPoint", "point": true, "x": 0, "y": 0}]},
                  {"type": "objectgroup", "name": "B", "objects": [{"id": 2, "name": "SpawnPoint", "point": true, "x": 0, "y": 0}]}]})"}},
     "Inline/Twice",
     {"Inline/Twice.tmj: object 'SpawnPoint' (id 2) in layer 'B'", "more than one 'SpawnPoint'"}},
};

class DataErrorTest : public testing::DataTest, public ::testing::WithParamInterface<ErrorCase> {
 protected:
  // The base class, with its engine, is built before `assets`, so the folder cannot be handed to
  // its constructor. The maps are copied and the loader installed here, once both exist.
  DataErrorTest() {
    assets.CopyTestMaps();
    Install(assets.Root());
  }
  TempAssets assets;
};

TEST_P(DataErrorTest, RefusedWithOneMessageNamingFileObjectAndFieldAndTheEngineGoesOn) {
  const ErrorCase& c = GetParam();
  // Written after Install, so these files must be picked up when the path is instantiated.
  for (const auto& [file, text] : c.files) assets.Write(file, text);
  harness.Step(1);
  const std::size_t objectsBefore = engine.ObjectCount();

  EXPECT_EQ(engine.Instantiate(c.path), nullptr);
  // Leaves out the engine's own "Unknown template" line, so that what is counted is the loader's
  // report.
  const std::vector<std::string> own = LoaderErrors(c.path);
  // An ASSERT, because own[0] is read below and must exist.
  ASSERT_EQ(own.size(), 1u) << ::testing::PrintToString(errors);
  for (const std::string& mention : c.mentions) EXPECT_THAT(own[0], HasSubstr(mention));
  // generic_string uses forward slashes on each platform, so the message has to print the path in
  // that form too.
  EXPECT_THAT(own[0], HasSubstr(assets.Root().generic_string()));  // the full path of the file
  EXPECT_EQ(engine.ObjectCount(), objectsBefore);                  // nothing half-built

  // Refused again (not cached as a success), and the engine loads and runs what is valid.
  errors.clear();
  EXPECT_EQ(engine.Instantiate(c.path), nullptr);
  EXPECT_EQ(LoaderErrors(c.path).size(), 1u);
  // Cleared once more, so that the final check sees just the lines logged while valid templates
  // load and run.
  errors.clear();
  harness.Step(2);
  // No case writes this template or Test/Ball, so both have to come from the copied maps, in the
  // same folder as the broken file.
  EXPECT_NE(engine.Instantiate("Flat"), nullptr);
  EXPECT_NE(engine.Instantiate("Test/Ball"), nullptr);
  harness.Step(2);
  // GoogleTest evaluates the streamed part only on failure, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Cases, DataErrorTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<ErrorCase>& param) {
                           // GoogleTest accepts only letters, digits and underscores here, so "bad
                           // JSON" becomes bad_JSON. Labels must still differ after this
                           // replacement, or registering the tests fails.
                           std::string name = param.param.label;
                           for (char& ch : name) {
                             // isalnum is undefined for negative values, which a plain char may
                             // hold, hence the cast.
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

TEST(DataParseTest, ParsersReportInsteadOfThrowingOnAnyText) {
  ParseOptions options;
  options.file = "memory";
  // An empty registry, so no component type is known. It is passed by pointer and has to stay
  // alive during the parsing below.
  ComponentRegistry none;
  options.components = &none;
  // In turn: no text, a bare null, bytes that are not UTF-8, a repeated key with a value of the
  // wrong type, nested arrays as the root, a number where a list belongs, and a number too large
  // for a double.
  for (std::string_view text : {"", "null", "\xff\xfe", "{\"name\": \"A\", \"name\": 5}", "[[[[]]]]", "{\"layers\": 3}",
                                "{\"type\": \"map\", \"orientation\": \"orthogonal\", \"tilewidth\": 1e400}"}) {
    SCOPED_TRACE(text);
    // Each text goes through all three parsers, whatever format it resembles, and each has to
    // refuse it.
    for (const DataResult& result :
         {ParseTemplate(text, options), ParseScene(text, options), ParseTiledMap(text, options)}) {
      EXPECT_FALSE(result.ok);
      // The file option serves just as the message prefix here; nothing is read from disk.
      EXPECT_THAT(result.error, ::testing::StartsWith("memory: "));
      // A refused result carries no partly built roots.
      EXPECT_TRUE(result.roots.empty());
    }
  }
}

}  // namespace
}  // namespace engine
