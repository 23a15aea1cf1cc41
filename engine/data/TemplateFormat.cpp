/*
 * Turns the JSON text of a template or scene into ObjectData trees, checking names, types and
 * sizes on the way, so that building later works from values already converted. Both entry points
 * run inside Guarded, which turns the first refusal into the result's error and drops the roots.
 * One TemplateParser walks a whole file: it settles an object's identity first, then takes the
 * remaining keys in file order and recurses into the children. Its running object total spans that
 * walk, so the roots of a scene share one limit.
 */
#include "engine/data/TemplateFormat.h"

#include "engine/data/ParseSupport.h"
#include "engine/physics/Layers.h"

namespace engine {
namespace {

using data_detail::AddObjects;
using data_detail::Describe;
using data_detail::Json;
using data_detail::Site;

// Text for messages: the key chain in ParseObject decides what is accepted, so a key added there
// has to be added here as well.
constexpr std::string_view OBJECT_KEYS = "name, template, override, layer, active, transform, components and children";

// Holds the state of one file's parse. The object total keeps growing from one ParseObject call to
// the next, so a new file needs a new parser.
class TemplateParser {
 public:
  explicit TemplateParser(const ParseOptions& options)
      : options_(options), registry_(data_detail::RegistryOf(options)) {}

  // `fallbackLabel` names the object in messages until its own name is known. `inTemplate`:
  // the parent is built from a template (or changes an object one built), so this object may
  // override one of the parent's children.
  ObjectData ParseObject(const Json& json, const std::string& parentLabel, const std::string& fallbackLabel, int depth,
                         bool inTemplate = false) {
    if (!json.is_object()) {
      Site(options_.file, "object '" + fallbackLabel + "'", "").Fail("expected an object, got " + Describe(json));
    }
    // The root has depth 0, so depth 64 still passes and 65 is refused. Checking before the
    // children are visited keeps the recursion bounded.
    if (depth > DataLimits::MAX_TREE_DEPTH) {
      Site(options_.file, "object '" + fallbackLabel + "'", "field 'children'")
          .Fail("objects are nested more than " + std::to_string(DataLimits::MAX_TREE_DEPTH) + " deep");
    }
    ObjectData data;
    std::string label = fallbackLabel;
    // 'template', 'override' and 'name' are read ahead of the key loop, wherever they stand in the
    // file, because later rules and messages depend on them. The label sharpens on the way: under
    // "Room", a reference to Traps/Bomb is "Room/(Traps/Bomb)" until the name "Left" makes it
    // "Room/Left".
    if (auto it = json.find("template"); it != json.end()) {
      data.templatePath =
          data_detail::ReadString(*it, Site(options_.file, "object '" + label + "'", "field 'template'"));
      label = Join(parentLabel, "(" + data.templatePath + ")");
    }
    if (auto it = json.find("override"); it != json.end()) {
      data.overridePath =
          data_detail::ReadString(*it, Site(options_.file, "object '" + label + "'", "field 'override'"));
      if (!data.overridePath.empty()) label = Join(parentLabel, data.overridePath);
      const Site at(options_.file, "object '" + label + "'", "field 'override'");
      if (data.overridePath.empty()) at.Fail("expected the path of a child of the template, got \"\"");
      if (!inTemplate) at.Fail("only a child of an object built from a template can override one of its children");
      if (!data.templatePath.empty()) at.Fail("an object either overrides a child or is built from a template");
      if (json.contains("name")) at.Fail("an override keeps the name of the child it changes; drop 'name'");
    }
    if (auto it = json.find("name"); it != json.end()) {
      data.name = data_detail::ReadName(*it, Site(options_.file, "object '" + label + "'", "field 'name'"));
      label = Join(parentLabel, *data.name);
    } else if (data.templatePath.empty() && data.overridePath.empty()) {
      // An empty 'template' string counts as no template, here and in the builder, so such an
      // object still needs a name.
      Site(options_.file, "object '" + label + "'", "field 'name'")
          .Fail("missing: an object needs a name or a template");
    }
    const std::string object = "object '" + label + "'";
    data.origin = options_.file + ": " + object;
    auto site = [&](std::string_view field) {
      return Site(options_.file, object, "field '" + std::string(field) + "'");
    };

    // An override makes no object and counts 0, a plain object counts 1, and a reference counts
    // what one instance of its template builds.
    std::size_t ownCount = data.overridePath.empty() ? 1 : 0;
    if (!data.templatePath.empty())
      ownCount = data_detail::ResolveNested(options_, data.templatePath, site("template"));
    // total_ is the file's sum and takes just this object's own share, since children add theirs
    // in their own calls. objectCount covers the subtree: a plain object with one plain child and
    // a reference to a 5-object template ends at 1 + 1 + 5 = 7.
    total_ = AddObjects(total_, ownCount, site("template"));
    data.objectCount = ownCount;

    for (const auto& [key, value] : json.items()) {
      if (key == "name" || key == "template" || key == "override") continue;
      if (key == "layer") {
        const std::string& layerName = data_detail::ReadString(value, site("layer"));
        const int layer = Layers::NameToLayer(layerName);
        if (layer < 0) site("layer").Fail("unknown layer '" + layerName + "'");
        data.layer = layer;
      } else if (key == "active") {
        data.active = data_detail::ReadBool(value, site("active"));
      } else if (key == "transform") {
        ParseTransform(value, data, site);
      } else if (key == "components") {
        ParseComponents(value, data, site);
      } else if (key == "children") {
        if (!value.is_array()) site("children").Fail("expected an array, got " + Describe(value));
        // Decides whether the direct children may be overrides. A plain child passes false on to
        // its own children, even below a template.
        const bool built = !data.templatePath.empty() || !data.overridePath.empty();
        for (std::size_t i = 0; i < value.size(); ++i) {
          data.children.push_back(
              ParseObject(value[i], label, label + "/children[" + std::to_string(i) + "]", depth + 1, built));
          data.objectCount += data.children.back().objectCount;
        }
      } else {
        site(key).Fail("unknown field (an object has " + std::string(OBJECT_KEYS) + ")");
      }
    }
    return data;
  }

 private:
  static std::string Join(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
  }

  template <class SiteFor>
  void ParseTransform(const Json& json, ObjectData& data, const SiteFor& site) {
    if (!json.is_object()) site("transform").Fail("expected an object, got " + Describe(json));
    for (const auto& [key, value] : json.items()) {
      const Site at = site("transform." + key);
      if (key == "position") {
        // JsonToField takes no limit, so the coordinate bound is checked on the converted values;
        // rotation gets the same bound directly from ReadFloat.
        data.position = std::get<Vec3>(data_detail::JsonToField(value, FieldType::Vec3, at));
        CheckCoordinates({data.position->x, data.position->y, data.position->z}, at);
      } else if (key == "rotation") {
        data.rotation = data_detail::ReadFloat(value, at, DataLimits::MAX_COORDINATE);
      } else if (key == "scale") {
        data.scale = std::get<Vec2>(data_detail::JsonToField(value, FieldType::Vec2, at));
        CheckCoordinates({data.scale->x, data.scale->y}, at);
      } else {
        at.Fail("unknown field (a transform has position, rotation and scale)");
      }
    }
  }

  // CheckedFloat is called for its refusal alone; the value it returns is dropped.
  static void CheckCoordinates(std::initializer_list<float> values, const Site& at) {
    for (float v : values) data_detail::CheckedFloat(v, at, DataLimits::MAX_COORDINATE);
  }

  template <class SiteFor>
  void ParseComponents(const Json& json, ObjectData& data, const SiteFor& site) {
    if (!json.is_array()) site("components").Fail("expected an array, got " + Describe(json));
    for (std::size_t i = 0; i < json.size(); ++i) {
      const std::string at = "components[" + std::to_string(i) + "]";
      const Json& entry = json[i];
      if (!entry.is_object()) site(at).Fail("expected {\"type\": ..., \"fields\": {...}}, got " + Describe(entry));
      // The type is looked up before the entry's keys are walked, so 'fields' may stand before
      // 'type' in the file.
      auto typeIt = entry.find("type");
      if (typeIt == entry.end()) site(at + ".type").Fail("missing: a component needs its type name");
      const std::string& typeName = data_detail::ReadString(*typeIt, site(at + ".type"));
      const ComponentType* type = registry_.Find(typeName);
      if (type == nullptr) site(at + ".type").Fail("unknown component '" + typeName + "'");
      ComponentData component{typeName, {}};
      for (const auto& [key, value] : entry.items()) {
        if (key == "type") continue;
        if (key != "fields") site(at + "." + key).Fail("unknown field (a component has type and fields)");
        if (!value.is_object()) site(typeName).Fail("fields: expected an object, got " + Describe(value));
        for (const auto& [fieldName, fieldValue] : value.items()) {
          const Site fieldSite = site(typeName + "." + fieldName);
          const FieldInfo* field = type->Field(fieldName);
          if (field == nullptr) fieldSite.Fail("unknown field '" + fieldName + "' of component '" + typeName + "'");
          component.fields.emplace_back(fieldName, data_detail::JsonToField(fieldValue, field->type, fieldSite));
        }
      }
      // Entries of one type are kept apart, in file order. On a plain object the builder adds a
      // component for each; on a template or override it looks for the first component of that
      // type, so a second entry changes the same one.
      data.components.push_back(std::move(component));
    }
  }

  const ParseOptions& options_;
  const ComponentRegistry& registry_;
  std::size_t total_ = 0;
};

}  // namespace

DataResult ParseTemplate(std::string_view text, const ParseOptions& options) {
  return data_detail::Guarded(options.file, [&] {
    const Json json = data_detail::ParseJson(text, options.file);
    TemplateParser parser(options);
    std::vector<ObjectData> roots;
    // The empty parent label makes paths start at the root itself; "(root)" shows in messages
    // raised before a name or template is known.
    roots.push_back(parser.ParseObject(json, "", "(root)", 0));
    return roots;
  });
}

DataResult ParseScene(std::string_view text, const ParseOptions& options) {
  return data_detail::Guarded(options.file, [&] {
    const Json json = data_detail::ParseJson(text, options.file);
    if (!json.is_object()) Site(options.file, "scene", "").Fail("expected {\"objects\": [...]}, got " + Describe(json));
    // One parser for all roots, so their objects add up against a single MAX_OBJECTS. A scene with
    // no 'objects', or an empty array, succeeds with no roots.
    TemplateParser parser(options);
    std::vector<ObjectData> roots;
    for (const auto& [key, value] : json.items()) {
      const Site site(options.file, "scene", "field '" + key + "'");
      if (key != "objects") site.Fail("unknown field (a scene has objects)");
      if (!value.is_array()) site.Fail("expected an array, got " + Describe(value));
      for (std::size_t i = 0; i < value.size(); ++i) {
        roots.push_back(parser.ParseObject(value[i], "", "objects[" + std::to_string(i) + "]", 0));
      }
    }
    return roots;
  });
}

}  // namespace engine
