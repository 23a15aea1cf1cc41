/*
 * Loads Tiled maps and checks the objects, colliders and properties built from them. Pixels with y
 * pointing down become units with y pointing up, layers become children of the map's root, and
 * custom properties end up in component fields. Most tests load a map through the engine and run
 * one frame so that the physics knows the colliders; one parses a map from memory and looks at the
 * plain data instead. The expected positions follow from the maps in the test folder, so editing a
 * map means updating the numbers here.
 */
#include <cmath>

#include "engine/data/TiledMap.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/engine/data/DataTestSupport.h"

namespace engine {
namespace {

using testing::Child;
using testing::ChildNames;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::MapInfo;
using ::testing::Pointwise;
using testing::TEST_MAPS;
using testing::Tuned;

// Pointwise hands over each actual and expected element as a pair. Comparing within a tolerance
// absorbs the rounding from turning pixels into units.
MATCHER(Near, "") { return NearlyEqual(std::get<0>(arg), std::get<1>(arg)); }

// Compares the box around the collider as the physics sees it, which covers position, rotation and
// scale in one check.
void ExpectBounds(const Collider2D* collider, Vec2 min, Vec2 max) {
  // A fatal failure leaves only this helper; the test that called it carries on.
  ASSERT_NE(collider, nullptr);
  const Bounds2D bounds = collider->Bounds();
  // Box2D pads polygons by its skin; a hundredth of a unit is far below any map's detail.
  EXPECT_TRUE(NearlyEqual(bounds.min, min, 0.02f) && NearlyEqual(bounds.max, max, 0.02f))
      << "bounds (" << bounds.min.x << ", " << bounds.min.y << ") - (" << bounds.max.x << ", " << bounds.max.y
      << "), expected (" << min.x << ", " << min.y << ") - (" << max.x << ", " << max.y << ")";
}

class TiledMapTest : public testing::DataTest {
 protected:
  // Reads the maps where they are, without a temporary copy, so these tests must not write to the
  // folder.
  TiledMapTest() { Install(TEST_MAPS); }

  // The frame runs even if the load failed, and null is then passed on for the caller to check.
  GameObject* Load(std::string_view path, Vec3 at = {}) {
    GameObject* root = engine.Instantiate(path, at);
    harness.Step(1);  // colliders reach the physics world
    return root;
  }
};

TEST_F(TiledMapTest, ShapesBecomeCollidersInWorldUnitsWithYUp) {
  GameObject* course = Load("Course");
  ASSERT_NE(course, nullptr);
  ASSERT_THAT(errors, IsEmpty());

  // Positions are the centres of the boxes, in world units: Floor, 30 by 1 around (15, 0.5),
  // covers x from 0 to 30 and y from 0 to 1.
  struct BoxCase {
    const char* path;
    Vec2 position;
    float rotation;
    Vec2 size;
    int layer;
    bool trigger;
  };
  const BoxCase boxes[] = {
      {"Ground/Floor", {15, 0.5f}, 0, {30, 1}, 0, false},
      {"Ground/rectangle6", {19.5f, 5}, -90, {2, 1}, 0, false},  // unnamed, turned 90° clockwise in Tiled
      {"Ground/SlidingZone", {24, 1.5f}, 0, {4, 1}, 0, true},
      {"Wall/LeftWall", {0.5f, 6.5f}, 0, {1, 11}, 12, false},
      {"TrapInstallable/Ledge", {15, 6.75f}, 0, {2, 0.5f}, 8, false},
      {"StartLine", {3.125f, 2.5f}, 0, {0.25f, 3}, 31, true},
  };
  for (const BoxCase& c : boxes) {
    // Adds the path to each failure message, since all boxes share the same checks.
    SCOPED_TRACE(c.path);
    GameObject* object = Child(course, c.path);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(NearlyEqual(object->transform().Position().XY(), c.position));
    // Clockwise in Tiled is negative here, because the y axis is flipped.
    EXPECT_FLOAT_EQ(object->transform().Rotation(), c.rotation);
    EXPECT_EQ(object->Layer(), c.layer);
    auto* box = object->GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, c.size);
    EXPECT_EQ(box->isTrigger, c.trigger);
  }
  EXPECT_FLOAT_EQ(Child(course, "Wall/LeftWall")->GetComponent<BoxCollider2D>()->friction, 0.0f);
  // The rotated box as the physics sees it: 2 wide in Tiled, standing upright after the turn.
  ExpectBounds(Child(course, "Ground/rectangle6")->GetComponent<BoxCollider2D>(), {19, 4}, {20, 6});

  GameObject* slope = Child(course, "Ground/Slope");
  EXPECT_TRUE(NearlyEqual(slope->transform().Position().XY(), {10, 1}));
  // Points are relative to the object, so the last one lies at (10, 1) + (4, 4) = (14, 5) in the
  // world.
  EXPECT_THAT(slope->GetComponent<PolygonCollider2D>()->points,
              Pointwise(Near(), {Vec2(0, 0), Vec2(4, 0), Vec2(4, 4)}));
  // Rising to the right: below the diagonal is solid, above it is air (on the Default layer;
  // the camera's outline covers the whole map on its own layer).
  PhysicsWorld& world = PhysicsWorld::Of(engine);
  // Queries take a mask with one bit for each layer, so the layer number has to be shifted into
  // place.
  constexpr std::uint32_t DEFAULT_ONLY = 1u << Layers::DEFAULT;
  // Relative to the slope this point is (3.5, 0.5), below the line y = x; the next is (0.5, 3.5),
  // above it.
  EXPECT_EQ(world.OverlapPoint({13.5f, 1.5f}, DEFAULT_ONLY), slope->GetComponent<PolygonCollider2D>());
  EXPECT_EQ(world.OverlapPoint({10.5f, 4.5f}, DEFAULT_ONLY), nullptr);

  GameObject* rail = Child(course, "Ground/Rail");
  EXPECT_TRUE(NearlyEqual(rail->transform().Position().XY(), {12, 6}));
  // Tiled counts y downwards, so an end point drawn lower than the start has a negative y here.
  EXPECT_THAT(rail->GetComponent<EdgeCollider2D>()->points, Pointwise(Near(), {Vec2(0, 0), Vec2(2, 0), Vec2(4, -1)}));

  GameObject* boulder = Child(course, "Ground/Boulder");
  // Like the boxes, a circle is placed by its centre, so the collider needs only a radius.
  EXPECT_TRUE(NearlyEqual(boulder->transform().Position().XY(), {5, 4}));
  EXPECT_FLOAT_EQ(boulder->GetComponent<CircleCollider2D>()->radius, 1.0f);

  // Not a circle: a polygon on the ellipse (half axes 1 and 0.5) around its centre.
  GameObject* egg = Child(course, "Ground/Egg");
  EXPECT_TRUE(NearlyEqual(egg->transform().Position().XY(), {9, 4.5f}));
  EXPECT_EQ(egg->GetComponent<CircleCollider2D>(), nullptr);
  const std::vector<Vec2>& outline = egg->GetComponent<PolygonCollider2D>()->points;
  ASSERT_EQ(outline.size(), 16u);
  // On this ellipse x² + (y / 0.5)² = 1, which is x² + 4y² = 1, so every corner must lie on the
  // curve.
  for (Vec2 p : outline) EXPECT_NEAR(p.x * p.x + p.y * p.y * 4.0f, 1.0f, 1e-4f);
  EXPECT_TRUE(NearlyEqual(outline[0], {1, 0}));
  // Sixteen points are 22.5 degrees apart. Number 4 is therefore at 90 degrees, the top, which
  // also shows that the outline runs counter-clockwise.
  EXPECT_TRUE(NearlyEqual(outline[4], {0, 0.5f}));
  ExpectBounds(egg->GetComponent<PolygonCollider2D>(), {8, 4}, {10, 5});
}

TEST_F(TiledMapTest, MapPlacedElsewhereMovesAsAWhole) {
  // The same map as before, so each expected value is the earlier one plus (100, 50): Floor moves
  // from (15, 0.5) to (115, 50.5).
  GameObject* course = Load("Course", {100, 50, 0});
  ASSERT_NE(course, nullptr);
  EXPECT_TRUE(NearlyEqual(Child(course, "Ground/Floor")->transform().Position().XY(), {115, 50.5f}));
  // LeftWall is 1 by 11 around (0.5, 6.5), so it covers (0, 1) to (1, 12) before the move.
  ExpectBounds(Child(course, "Wall/LeftWall")->GetComponent<BoxCollider2D>(), {100, 51}, {101, 62});
}

TEST_F(TiledMapTest, LayersBecomeChildrenAndWellKnownNamesSitAtTheRoot) {
  GameObject* course = Load("Course");
  ASSERT_NE(course, nullptr);
  EXPECT_EQ(course->Name(), "Course");
  // The tile layer "Background" is left out; objects with well-known names moved up from "Markers".
  EXPECT_THAT(ChildNames(course), ElementsAre("Ground", "Wall", "Platforms", "Traps", "SpawnPoints", "StartLine",
                                              "SpawnPoint", "CameraBounds", "Markers", "TrapInstallable", "Decor"));
  // Leaving out a tile layer is only noted in the log; it is not an error and the map still loads.
  EXPECT_THAT(debugLines, ::testing::Contains(HasSubstr("layer 'Background' (tilelayer) ignored")));
  // The layer's object stays even though everything in it has moved up to the root.
  EXPECT_THAT(ChildNames(Child(course, "Markers")), IsEmpty());
  EXPECT_EQ(Child(course, "Wall")->Layer(), 12);       // named after a physics layer
  EXPECT_EQ(Child(course, "Platforms")->Layer(), 13);  // physicsLayer property
  EXPECT_EQ(Child(course, "Ground")->Layer(), 0);

  GameObject* spawnPoint = Child(course, "SpawnPoint");
  EXPECT_TRUE(NearlyEqual(spawnPoint->transform().Position().XY(), {2, 2}));
  EXPECT_TRUE(spawnPoint->Components().empty());
  EXPECT_EQ(spawnPoint->Layer(), 31);  // from the layer it was drawn in

  GameObject* bounds = Child(course, "CameraBounds");
  // This object is placed by its first corner, the top left of a map 12 units high. Its outline
  // therefore runs down into negative y and reaches world y = 0 at -12.
  EXPECT_TRUE(NearlyEqual(bounds->transform().Position().XY(), {0, 12}));
  auto* outline = bounds->GetComponent<PolygonCollider2D>();
  ASSERT_NE(outline, nullptr);
  EXPECT_TRUE(outline->isTrigger);  // confines the camera, pushes nothing
  EXPECT_THAT(outline->points, Pointwise(Near(), {Vec2(0, 0), Vec2(30, 0), Vec2(30, -12), Vec2(0, -12)}));

  // A group with an offset of (32, -32) px carries its layers one unit right and up.
  GameObject* sign = Child(course, "Decor/Signs/Sign");
  ASSERT_NE(sign, nullptr);
  EXPECT_TRUE(NearlyEqual(sign->transform().Position().XY(), {4.125f, 9.875f}));
}

// The order of the children is what code picking a spawn point by index would see, so it must not
// depend on how the map was drawn.
TEST_F(TiledMapTest, SpawnPointsComeInAStableOrder) {
  struct Case {
    const char* map;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"Course", {"Left", "Right", "Extra"}},  // by "order", then the ones without
      {"Flat", {"P1", "P2", "P10"}},           // by name, numbers counted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    // Child() returns null for a null root, so a map that fails to load is caught by the check
    // below.
    GameObject* spawns = Child(Load(c.map), "SpawnPoints");
    ASSERT_NE(spawns, nullptr);
    EXPECT_EQ(ChildNames(spawns), c.names);
  }
  // Flat was loaded in the loop and is still in the engine, so it is looked up rather than loaded
  // again.
  EXPECT_TRUE(NearlyEqual(Child(engine.Find("Flat"), "SpawnPoints/P1")->transform().Position().XY(), {3, 2}));
}

TEST_F(TiledMapTest, TemplateObjectsTakeTheirPositionAndPropertiesAsFields) {
  GameObject* course = Load("Course");
  ASSERT_NE(course, nullptr);

  // Unnamed: keeps the template's name. Placed at the centre of its rectangle.
  GameObject* platform = Child(course, "Platforms/MovingWall");
  ASSERT_NE(platform, nullptr);
  // The rectangle drawn in the map only supplies the place; the object itself is built from the
  // template.
  EXPECT_TRUE(NearlyEqual(platform->transform().Position().XY(), {12.5f, 4.75f}));
  EXPECT_EQ(platform->Layer(), 13);
  EXPECT_EQ(platform->GetComponent<Rigidbody2D>()->Type(), BodyType::Kinematic);
  EXPECT_FLOAT_EQ(platform->GetComponent<Rigidbody2D>()->mass, 5.0f);
  // One collider, not two: the drawn rectangle adds none beside the one on the template.
  ASSERT_EQ(platform->GetComponents<BoxCollider2D>().size(), 1u);
  EXPECT_EQ(platform->GetComponent<BoxCollider2D>()->size, Vec2(2, 0.25f));

  GameObject* ball = Child(course, "Traps/Ball");
  ASSERT_NE(ball, nullptr);
  EXPECT_TRUE(NearlyEqual(ball->transform().Position().XY(), {17, 9}));
  auto* body = ball->GetComponent<Rigidbody2D>();
  EXPECT_EQ(body->Type(), BodyType::Kinematic);  // an enum as int
  EXPECT_FLOAT_EQ(body->gravityScale, 0.0f);     // an int for a float
  EXPECT_FLOAT_EQ(body->mass, 0.5f);             // the template's own value
  EXPECT_FLOAT_EQ(ball->GetComponent<CircleCollider2D>()->radius, 0.25f);
  EXPECT_FLOAT_EQ(ball->GetComponent<CircleCollider2D>()->bounciness, 0.5f);

  // The loaded template itself is untouched by the overrides.
  GameObject* fresh = engine.Instantiate("Test/Ball");
  EXPECT_FLOAT_EQ(fresh->GetComponent<CircleCollider2D>()->radius, 0.5f);
  EXPECT_THAT(errors, IsEmpty());
}

TEST_F(TiledMapTest, MapPropertiesSetTheRootComponent) {
  GameObject* course = Load("Course");
  ASSERT_NE(course, nullptr);
  auto* map = course->GetComponent<MapInfo>();
  ASSERT_NE(map, nullptr);
  // These values differ from the defaults in MapInfo (false, 0 and 0), so they must have come from
  // the map.
  EXPECT_TRUE(map->IsBig);
  EXPECT_EQ(map->Music, 2);
  EXPECT_EQ(map->EXP, 150);
  ASSERT_NE(Load("Flat"), nullptr);
  EXPECT_NE(engine.Find("Flat")->GetComponent<MapInfo>(), nullptr);  // every map root carries one
}

TEST_F(TiledMapTest, WithoutARootComponentOnlyMapsWithoutPropertiesLoad) {
  // Installs the same folder again, this time without a component for map roots, which replaces
  // the fixture's choice of "Map".
  Install(TEST_MAPS, "");
  GameObject* flat = Load("Flat");
  ASSERT_NE(flat, nullptr);
  EXPECT_TRUE(flat->Components().empty());
  // Course has map properties and nowhere to put them, so it is refused instead of dropping them.
  // Flat has none and loads with a bare root.
  EXPECT_EQ(Load("Course"), nullptr);
  ASSERT_EQ(LoaderErrors("Course").size(), 1u);
  EXPECT_THAT(LoaderErrors("Course")[0],
              HasSubstr("Course.tmj: map, property 'EXP': unknown property: the map has no root component"));
}

// A one-object map for the property forms, parsed from memory.
std::string PointMap(const std::string& mapProperties, const std::string& objectProperties) {
  // Both arguments are property objects separated by commas, without the surrounding brackets. The
  // map is 4 by 4 tiles of 16 px and holds one point, "Dot", in the layer "Things".
  return R"({"type": "map", "orientation": "orthogonal", "infinite": false, "tilewidth": 16, "tileheight": 16,
             "width": 4, "height": 4, "properties": [)" +
         mapProperties + R"(], "layers": [{"type": "objectgroup", "name": "Things", "id": 1, "objects": [
             {"id": 1, "name": "Dot", "type": "", "point": true, "x": 16, "y": 48, "width": 0, "height": 0,
              "rotation": 0, "properties": [)" +
         objectProperties + "]}]}]}";
}

TEST_F(TiledMapTest, PropertiesCarryEveryFieldTypeAndTheMapMayNameItsRootComponent) {
  ParseOptions options;
  options.file = "Inline.tmj";
  options.components = &components;
  // There is no path to take a name from, so the root is called what this says.
  options.mapName = "Inline";
  // The first two map properties are settings for the loader and only label is a field. Fields of
  // compound types are written as text: commas separate numbers or tags, semicolons separate
  // points, and spaces around the parts do not matter.
  const std::string text = PointMap(
      R"({"name": "rootComponent", "type": "string", "value": "Tuned"},
         {"name": "pixelsPerUnit", "type": "int", "value": 8},
         {"name": "label", "type": "file", "value": "music/intro.ogg"})",
      R"({"name": "Tuned.offset", "type": "string", "value": " 1.5, -2 "},
         {"name": "Tuned.spot", "type": "string", "value": "1,2,3"},
         {"name": "Tuned.tags", "type": "string", "value": "red, green,blue"},
         {"name": "Tuned.path", "type": "string", "value": "0, 0; 1, 2.5"},
         {"name": "Tuned.speed", "type": "int", "value": 4},
         {"name": "Tuned.flag", "type": "bool", "value": true},
         {"name": "Tuned.label", "type": "color", "value": "#ff8800"})");
  const DataResult result = ParseTiledMap(text, options);
  // Fatal, because the lookups below would throw on an empty result.
  ASSERT_TRUE(result.ok) << result.error;
  const ObjectData& root = result.roots.at(0);
  EXPECT_EQ(root.name, "Inline");
  ASSERT_EQ(root.components.size(), 1u);
  EXPECT_EQ(root.components[0].type, "Tuned");
  // label is the third property in the map but the first field, so the two settings before it were
  // not passed on as fields.
  EXPECT_EQ(root.components[0].fields.at(0), (std::pair<std::string, FieldValue>{"label", "music/intro.ogg"}));

  // 8 pixels per unit: the point at (16, 48) px of a 64 px high map is at (2, 2).
  const ObjectData& dot = root.children.at(0).children.at(0);
  EXPECT_EQ(*dot.position, Vec3(2, 2, 0));
  // Seven properties with the prefix "Tuned." make one component with seven fields, not seven
  // components.
  ASSERT_EQ(dot.components.size(), 1u);
  using F = std::pair<std::string, FieldValue>;
  // Values already have the type of the field: the integer given for speed is compared as 4.0f,
  // and the colour stays text because label is a string. The fields keep the order of the
  // properties.
  EXPECT_THAT(dot.components[0].fields, ElementsAre(F{"offset", Vec2(1.5f, -2)}, F{"spot", Vec3(1, 2, 3)},
                                                    F{"tags", std::vector<std::string>{"red", "green", "blue"}},
                                                    F{"path", std::vector<Vec2>{{0, 0}, {1, 2.5f}}}, F{"speed", 4.0f},
                                                    F{"flag", true}, F{"label", std::string("#ff8800")}));
}

// The scenario maps physics tests use, as tests/maps/README.md describes them.
TEST_F(TiledMapTest, ScenarioMapsHoldWhatTheReadmeSays) {
  struct Case {
    const char* map;
    const char* object;
    Vec2 min;
    Vec2 max;
    bool trigger;
  };
  const Case cases[] = {
      {"Flat", "Ground/Floor", {0, 0}, {30, 1}, false},
      {"Wall", "Wall/Wall", {19, 1}, {20, 7}, false},
      {"MovingWall", "MovingWall/Platform", {13, 4}, {17, 4.5f}, false},
      {"Slope", "Ground/Slope", {10, 1}, {14, 5}, false},
      {"SlidingZone", "Ground/SlidingZone", {12, 1}, {18, 2}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    GameObject* root = Load(c.map);
    ASSERT_NE(root, nullptr);
    GameObject* object = Child(root, c.object);
    ASSERT_NE(object, nullptr);
    // Asking for the base class finds whichever shape the object has, such as the box of a floor
    // or the polygon of a slope.
    auto* collider = object->GetComponent<Collider2D>();
    ExpectBounds(collider, c.min, c.max);
    EXPECT_EQ(collider->isTrigger, c.trigger);
    // The spawn points in Flat are P1, P2 and P10, so it has no "Start" to check.
    if (std::string_view(c.map) != "Flat") {
      EXPECT_TRUE(NearlyEqual(Child(root, "SpawnPoints/Start")->transform().Position().XY(),
                              std::string_view(c.map) == "Wall" ? Vec2(10, 2) : Vec2(5, 2)));
    }
    // The map is destroyed and a frame run before the next one loads, so the maps do not pile up
    // in one physics world.
    Destroy(root);
    harness.Step(1);
  }
  // Loaded afresh, because the loop has destroyed its own copy.
  auto* platform = Child(Load("MovingWall"), "MovingWall/Platform");
  EXPECT_EQ(platform->Layer(), 13);
  EXPECT_EQ(platform->GetComponent<Rigidbody2D>()->Type(), BodyType::Kinematic);
  EXPECT_THAT(errors, IsEmpty());
}

}  // namespace
}  // namespace engine
