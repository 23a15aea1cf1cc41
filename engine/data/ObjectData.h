#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Vector.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

class Engine;
class GameObject;
class Transform;

// Size limits every data file is held to, so a damaged or hostile file is refused with a
// message instead of exhausting memory or the stack.
struct DataLimits {
  static constexpr std::size_t MAX_FILE_BYTES = 16u << 20;
  static constexpr int MAX_JSON_DEPTH = 128;           // arrays and objects inside each other
  static constexpr int MAX_TREE_DEPTH = 64;            // children (or map group layers) inside each other
  static constexpr std::size_t MAX_OBJECTS = 100'000;  // objects one file builds, nested templates included
  static constexpr std::size_t MAX_LIST_ITEMS = 4096;  // items of a list field, points of a shape
  static constexpr int MAX_TEMPLATE_NESTING = 16;      // templates inside templates
  static constexpr float MAX_COORDINATE = 1.0e6f;      // positions and sizes (world units), rotations (degrees)
};

// One component of an object description: the registered type name and field values already
// converted to the field's declared type.
struct ComponentData {
  std::string type;
  std::vector<std::pair<std::string, FieldValue>> fields;
};

// One object of a template, scene or map, checked against the component registry and the layer
// table when it was parsed. With `templatePath` set the object is built from that template and
// every value given here is applied on top of the template's root (components found by type are
// changed, missing ones added; children are added after the template's own). With
// `overridePath` set the object is not made: the values apply the same way on top of the object
// at that path below the parent, which a template built.
struct ObjectData {
  std::string templatePath;
  std::string overridePath;
  std::optional<std::string> name;
  std::optional<int> layer;
  std::optional<bool> active;
  std::optional<Vec3> position;   // local, world units
  std::optional<float> rotation;  // local, degrees counter-clockwise
  std::optional<Vec2> scale;
  std::vector<ComponentData> components;
  std::vector<ObjectData> children;
  // "<file>: object '<path>'", the start of any message about this object while building.
  std::string origin;

  // Objects this description builds, nested data templates included.
  std::size_t objectCount = 1;
};

// What a nested template reference found while parsing.
struct NestedTemplate {
  enum class Status {
    Found,      // usable; objectCount is what one instance builds
    Unknown,    // no template has that path
    Recursive,  // the template is being loaded already: it would contain itself
    TooDeep,    // templates nested deeper than DataLimits::MAX_TEMPLATE_NESTING
    Reported,   // its file was refused and the reason already logged
  };
  Status status = Status::Unknown;
  std::size_t objectCount = 1;
  std::string chain;  // for Recursive: "A -> B -> A"
};

// Looks up (and usually loads) a template a file refers to.
using TemplateResolver = std::function<NestedTemplate(std::string_view path)>;

// Settings of one parse.
struct ParseOptions {
  std::string file;                               // named at the start of every message
  const ComponentRegistry* components = nullptr;  // null: ComponentRegistry::Global()
  TemplateResolver resolveTemplate;               // null: no template is known
  // Maps: the root object's name, and the component that takes the map's custom properties
  // when the map does not name one with its "rootComponent" property (empty: none).
  std::string mapName;
  std::string mapRootComponent = "Map";
};

// A parsed file: one root for a template or map, any number for a scene. On failure `roots` is
// empty and `error` holds the one message to log (empty when a nested template's own load
// already logged why it failed).
struct DataResult {
  bool ok = false;
  std::vector<ObjectData> roots;
  std::string error;
};

// Builds a parsed object tree under `parent` (a root when null) inside one construction group,
// so every Awake runs after the whole tree exists. Null, with one error line, when a nested
// template can no longer be built; nothing of the tree is left active then.
GameObject* BuildObject(Engine& engine, const ObjectData& data, Transform* parent = nullptr,
                        const ComponentRegistry* components = nullptr);

}  // namespace engine
