/*
 * Converts an orthogonal Tiled JSON map into one ObjectData tree, turning pixels with y down into
 * world units with y up. ParseTiledMap runs one MapParser inside Guarded, so the first refusal
 * ends the parse with a message and no roots. The map's height and scale are read before its
 * layers because positions are computed from them. Layers hand their physics layer and summed
 * offset down to what they hold, while nested layers and objects with well-known names are
 * gathered directly under the root. Custom properties become component fields, checked against the
 * registry.
 */
#include "engine/data/TiledMap.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <set>

#include "common/text/Utf8.h"
#include "engine/base/Log.h"
#include "engine/data/ParseSupport.h"
#include "engine/physics/Layers.h"

namespace engine {
namespace {

using data_detail::Describe;
using data_detail::Json;
using data_detail::Site;

constexpr std::string_view ROOT_COMPONENT_PROPERTY = "rootComponent";
constexpr std::string_view PIXELS_PER_UNIT_PROPERTY = "pixelsPerUnit";
constexpr std::string_view PHYSICS_LAYER_PROPERTY = "physicsLayer";
constexpr std::string_view TRIGGER_PROPERTY = "isTrigger";
constexpr std::string_view ORDER_PROPERTY = "order";
constexpr std::string_view SPAWN_POINTS = "SpawnPoints";
constexpr std::string_view CAMERA_BOUNDS = "CameraBounds";
constexpr int MAX_TILE_SIZE = 65536;      // pixels
constexpr int MAX_MAP_TILES = 1'000'000;  // along one side
constexpr int ELLIPSE_SEGMENTS = 16;      // polygon standing in for a non-circular ellipse

bool IsWellKnown(std::string_view name) {
  return std::find(std::begin(MAP_WELL_KNOWN_NAMES), std::end(MAP_WELL_KNOWN_NAMES), name) !=
         std::end(MAP_WELL_KNOWN_NAMES);
}

// Orders names the way people number things: "Spawn2" before "Spawn10".
bool NaturalLess(std::string_view a, std::string_view b) {
  // The two positions advance separately because digit runs of equal value can differ in length:
  // in "a07" and "a7" the runs compare equal and each index skips its own run.
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    const bool digitA = a[i] >= '0' && a[i] <= '9';
    const bool digitB = b[j] >= '0' && b[j] <= '9';
    if (digitA && digitB) {
      std::size_t endA = i;
      std::size_t endB = j;
      while (endA < a.size() && a[endA] >= '0' && a[endA] <= '9') ++endA;
      while (endB < b.size() && b[endB] >= '0' && b[endB] <= '9') ++endB;
      // Numbers are compared as text, so a run of any length cannot overflow. Without leading
      // zeros the longer run is the larger number, and runs of equal length compare digit by
      // digit: "2" comes before "10" because it has fewer digits. The size check in the trimming
      // loops keeps one digit, so "000" becomes "0".
      std::string_view numberA = a.substr(i, endA - i);
      std::string_view numberB = b.substr(j, endB - j);
      while (numberA.size() > 1 && numberA.front() == '0') numberA.remove_prefix(1);
      while (numberB.size() > 1 && numberB.front() == '0') numberB.remove_prefix(1);
      if (numberA.size() != numberB.size()) return numberA.size() < numberB.size();
      if (numberA != numberB) return numberA < numberB;
      i = endA;
      j = endB;
    } else {
      // Comparing as unsigned char puts UTF-8 bytes above 127 after ASCII, whether or not plain
      // char is signed.
      if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
      ++i;
      ++j;
    }
  }
  // At least one name has run out, and the one with less text left goes first: "Spawn" precedes
  // "Spawn2". Equal remainders give false, as a strict ordering needs, so "a07" and "a7" tie and
  // the caller has to break the tie.
  return a.size() - i < b.size() - j;
}

// Strips spaces and tabs, not line breaks. The result is a view into the caller's text.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The parts are trimmed views into `text`, which must outlive them. Empty parts are kept: "a,,b"
// gives three parts and an empty text gives one empty part, so the result has at least one entry.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(Trim(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

// The start of a text for a message, cut at a character boundary.
std::string Excerpt(std::string_view text) {
  // The limit counts bytes, and the dots come on top of it; a text of exactly 60 bytes is shown
  // whole.
  constexpr std::size_t MAX_BYTES = 60;
  if (text.size() <= MAX_BYTES) return std::string(text);
  return std::string(common::text::CutAtCharacter(text, MAX_BYTES)) + "...";
}

// `minCount` to `maxCount` comma-separated numbers; `form` shows the expected text in messages.
std::vector<float> ParseNumbers(std::string_view text, std::size_t minCount, std::size_t maxCount, const Site& site,
                                std::string_view form) {
  // Site::Fail does not return, so calling this leaves ParseNumbers. Callers index the result up
  // to `minCount` without a check and rely on that.
  auto refuse = [&]() { site.Fail("expected \"" + std::string(form) + "\", got \"" + Excerpt(text) + "\""); };
  const std::vector<std::string_view> parts = Split(text, ',');
  if (parts.size() < minCount || parts.size() > maxCount) refuse();
  std::vector<float> numbers;
  for (std::string_view part : parts) {
    double value = 0.0;
    // from_chars ignores the locale and stops at the first character it cannot use. Comparing its
    // end with the end of the part therefore refuses trailing text such as "1.5px", and a value
    // outside the range of double comes back as an error.
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (part.empty() || error != std::errc() || end != part.data() + part.size()) refuse();
    numbers.push_back(data_detail::CheckedFloat(value, site));
  }
  return numbers;
}

// A custom property as Tiled stores it: {"name": ..., "type": "int", "value": ...}.
struct Property {
  std::string name;
  std::string type;  // bool, int, float, string, color, file, object or class
  // Borrowed from the parsed document, so a Property must not outlive the Json it was read from.
  const Json* value = nullptr;
};

// Goes by the first letter, which suits the type names used in messages: "an int", "a float".
std::string Article(std::string_view word) {
  const bool vowel = !word.empty() && std::string_view("aeiouAEIOU").find(word.front()) != std::string_view::npos;
  return std::string(vowel ? "an " : "a ") + std::string(word);
}

// A property's value in the form the field declares. Tiled's own types map directly; vectors
// and lists are written as string properties: "x, y", "x, y, z", "a, b, c", "x, y; x, y".
FieldValue PropertyToField(const Property& property, FieldType type, const Site& site) {
  const Json& value = *property.value;
  const std::string& given = property.type;
  auto wrongType = [&]() {
    site.Fail("expected " + Article(FieldTypeName(type)) + " property, got " + Article(given) + " property");
  };
  switch (type) {
    case FieldType::Bool:
      if (given != "bool") wrongType();
      return data_detail::ReadBool(value, site);
    case FieldType::Int:
      if (given != "int") wrongType();
      return data_detail::ReadInt(value, site);
    case FieldType::Float:
      // A whole number stored as an int property still fits a float field; a float property for an
      // int field is refused above.
      if (given != "float" && given != "int") wrongType();
      return data_detail::ReadFloat(value, site);
    case FieldType::String:
      // File and color properties carry their value as a JSON string too, so they are taken over
      // as text.
      if (given != "string" && given != "file" && given != "color") wrongType();
      return data_detail::ReadString(value, site);
    default:
      break;
  }
  // The field types left have no Tiled type of their own and are written as text, so other
  // property types are refused before the value is looked at.
  if (given != "string") wrongType();
  const std::string& text = data_detail::ReadString(value, site);
  switch (type) {
    case FieldType::Vec2: {
      const auto n = ParseNumbers(text, 2, 2, site, "x, y");
      return Vec2{n[0], n[1]};
    }
    case FieldType::Vec3: {
      const auto n = ParseNumbers(text, 2, 3, site, "x, y, z");
      // Without a third number z is 0: "3, 4" gives (3, 4, 0).
      return Vec3{n[0], n[1], n.size() == 3 ? n[2] : 0.0f};
    }
    case FieldType::StringList: {
      std::vector<std::string> items;
      // Split turns blank text into one empty part, so blank text is answered first, with an empty
      // list. Between commas an empty item is kept: "a,,b" gives three items.
      if (Trim(text).empty()) return items;
      const auto parts = Split(text, ',');
      if (parts.size() > DataLimits::MAX_LIST_ITEMS) site.Fail("too many items in the list");
      for (std::string_view part : parts) items.emplace_back(part);
      return items;
    }
    case FieldType::Vec2List: {
      std::vector<Vec2> items;
      // Blank text is an empty list. Elsewhere each part must hold two numbers, so "1, 2; 3, 4"
      // gives two points while a trailing ';' leaves an empty part that ParseNumbers refuses.
      if (Trim(text).empty()) return items;
      const auto parts = Split(text, ';');
      if (parts.size() > DataLimits::MAX_LIST_ITEMS) site.Fail("too many points in the list");
      for (std::string_view part : parts) {
        const auto n = ParseNumbers(part, 2, 2, site, "x, y; x, y");
        items.push_back({n[0], n[1]});
      }
      return items;
    }
    default:
      break;
  }
  // Reached when the field's type has no text form above. wrongType does not return, so the empty
  // value below is not handed to a caller.
  wrongType();
  return {};
}

// Parses one map and keeps the state of that parse: scale, height, object total, the root's
// children and the well-known names already taken. Parse must set the height and the scale before
// it calls ParseLayer, and a second map needs a new instance.
class MapParser {
 public:
  explicit MapParser(const ParseOptions& options) : options_(options), registry_(data_detail::RegistryOf(options)) {}

  ObjectData Parse(const Json& map) {
    const std::string& file = options_.file;
    auto mapSite = [&](std::string_view what) { return Site(file, "map", what); };
    if (!map.is_object()) mapSite("").Fail("expected a Tiled map (a JSON object), got " + Describe(map));
    // 'type' may be absent, but when present it must say "map", so another kind of Tiled file,
    // such as a tileset, is refused for what it is and not for a missing field.
    if (auto it = map.find("type"); it != map.end()) {
      const std::string& type = data_detail::ReadString(*it, mapSite("field 'type'"));
      if (type != "map") mapSite("field 'type'").Fail("expected a map, got a file of type '" + type + "'");
    }
    auto orientation = map.find("orientation");
    if (orientation == map.end()) mapSite("field 'orientation'").Fail("missing");
    const std::string& kind = data_detail::ReadString(*orientation, mapSite("field 'orientation'"));
    if (kind != "orthogonal") {
      mapSite("field 'orientation'").Fail("only orthogonal maps are supported, not '" + kind + "'");
    }
    if (auto it = map.find("infinite"); it != map.end() && data_detail::ReadBool(*it, mapSite("field 'infinite'"))) {
      mapSite("field 'infinite'").Fail("infinite maps are not supported (turn off Map > Map Properties > Infinite)");
    }
    // Tile sizes start at 1 because the tile width is the default divisor for coordinates; a
    // height of 0 is accepted.
    const int tileWidth = ReadDimension(map, "tilewidth", 1, MAX_TILE_SIZE);
    const int tileHeight = ReadDimension(map, "tileheight", 1, MAX_TILE_SIZE);
    const int heightInTiles = ReadDimension(map, "height", 0, MAX_MAP_TILES);
    // Tiled measures y down from the top edge, so this height is what flips y in ToWorldPoint: 20
    // tiles of 16 pixels give 320. The cast to double comes first because 1,000,000 tiles of
    // 65,536 pixels would overflow an int.
    heightPixels_ = static_cast<double>(heightInTiles) * tileHeight;

    ObjectData root;
    root.name = options_.mapName.empty() ? std::string("Map") : options_.mapName;
    root.origin = file + ": map";
    total_ = data_detail::AddObjects(total_, 1, mapSite(""));

    // Map properties: the two the loader reads, then fields of the root component.
    const std::vector<Property> properties = ReadProperties(map, "map");
    // By default one tile width is one world unit: with 32-pixel tiles, 64 pixels become 2 units.
    // The pixelsPerUnit property replaces this.
    pixelsPerUnit_ = tileWidth;
    std::string rootComponent = options_.mapRootComponent;
    bool rootComponentFromMap = false;
    // First of two passes: scale and root component have to be known before the other properties
    // can be matched to fields, wherever they stand in the list. If one of the two is given twice,
    // the last one counts.
    for (const Property& property : properties) {
      const Site site = mapSite("property '" + property.name + "'");
      if (property.name == PIXELS_PER_UNIT_PROPERTY) {
        if (property.type != "int" && property.type != "float") site.Fail("expected an int or float property");
        pixelsPerUnit_ = data_detail::ReadFloat(*property.value, site);
        // The scale divides all coordinates: 0 would make them infinite or undefined, and a
        // negative value would mirror the map.
        if (!(pixelsPerUnit_ > 0.0)) site.Fail("pixels per unit must be above 0");
      } else if (property.name == ROOT_COMPONENT_PROPERTY) {
        if (property.type != "string") site.Fail("expected a string property naming a component");
        rootComponent = data_detail::ReadString(*property.value, site);
        rootComponentFromMap = true;
      }
    }
    const ComponentType* rootType = nullptr;
    // An empty name, from the options or from the map's own property, means no root component. Any
    // further map property is then refused below, as nothing can take it.
    if (!rootComponent.empty()) {
      rootType = registry_.Find(rootComponent);
      if (rootType == nullptr) {
        // The two messages tell apart who chose the name: the map's own property, or the options,
        // where registering the component is the likelier remedy.
        if (rootComponentFromMap) {
          mapSite("property 'rootComponent'").Fail("unknown component '" + rootComponent + "'");
        }
        mapSite("root component")
            .Fail("unknown component '" + rootComponent +
                  "' (register it, or name another with the map property rootComponent)");
      }
      root.components.push_back({rootComponent, {}});
    }
    for (const Property& property : properties) {
      if (property.name == PIXELS_PER_UNIT_PROPERTY || property.name == ROOT_COMPONENT_PROPERTY) continue;
      const Site site = mapSite("property '" + property.name + "'");
      if (rootType == nullptr) site.Fail("unknown property: the map has no root component to take it");
      const FieldInfo* field = rootType->Field(property.name);
      if (field == nullptr) site.Fail("unknown field '" + property.name + "' of component '" + rootComponent + "'");
      // back() is the root component pushed above; Parse adds no other component to the root.
      root.components.back().fields.emplace_back(property.name, PropertyToField(property, field->type, site));
    }

    auto layers = map.find("layers");
    if (layers == map.end()) mapSite("field 'layers'").Fail("missing");
    if (!layers->is_array()) mapSite("field 'layers'").Fail("expected an array, got " + Describe(*layers));
    for (const Json& layer : *layers) {
      // Top layers start at depth 1 with the default physics layer, and an empty result here is a
      // skipped tile or image layer. Layers and objects hoisted during this call enter
      // rootChildren_ before the layer that held them.
      if (std::optional<ObjectData> child = ParseLayer(layer, "", {}, Layers::DEFAULT, 1)) {
        AddToRoot(std::move(*child), Site(file, "layer '" + *child->name + "'", ""));
      }
    }
    // Moved over after the whole walk, since a hoisted layer or object can join the root's
    // children at any point of it.
    for (ObjectData& child : rootChildren_) {
      root.objectCount += child.objectCount;
      root.children.push_back(std::move(child));
    }
    return root;
  }

 private:
  // Reads a required whole number; both bounds are inclusive.
  int ReadDimension(const Json& map, const char* key, int low, int high) {
    const Site site(options_.file, "map", "field '" + std::string(key) + "'");
    auto it = map.find(key);
    if (it == map.end()) site.Fail("missing");
    const int value = data_detail::ReadInt(*it, site);
    if (value < low || value > high) {
      site.Fail("expected " + std::to_string(low) + " to " + std::to_string(high) + ", got " + std::to_string(value));
    }
    return value;
  }

  // A missing list is the same as an empty one. The result keeps file order and points into
  // `owner`, which has to outlive it.
  std::vector<Property> ReadProperties(const Json& owner, const std::string& ownerLabel) {
    std::vector<Property> properties;
    auto it = owner.find("properties");
    if (it == owner.end()) return properties;
    const Site site(options_.file, ownerLabel, "field 'properties'");
    if (!it->is_array()) site.Fail("expected an array, got " + Describe(*it));
    if (it->size() > DataLimits::MAX_LIST_ITEMS) site.Fail("too many properties");
    for (const Json& entry : *it) {
      if (!entry.is_object())
        site.Fail("expected {\"name\": ..., \"type\": ..., \"value\": ...}, got " + Describe(entry));
      auto name = entry.find("name");
      if (name == entry.end()) site.Fail("a property without a name");
      Property property;
      property.name = data_detail::ReadString(*name, site);
      const Site at(options_.file, ownerLabel, "property '" + property.name + "'");
      auto type = entry.find("type");
      // A property without a type is treated as a string.
      property.type = type == entry.end() ? "string" : data_detail::ReadString(*type, at);
      auto value = entry.find("value");
      if (value == entry.end()) at.Fail("a property without a value");
      if (property.type == "class") at.Fail("class properties are not supported; set fields as Component.field");
      if (property.type == "object") at.Fail("object references are not supported");
      property.value = &*value;
      properties.push_back(std::move(property));
    }
    return properties;
  }

  // A child of the root; each well-known name may be there once only, or Find would be
  // ambiguous.
  void AddToRoot(ObjectData child, const Site& site) {
    const std::string& name = *child.name;
    // The name is entered in the set just when it is well-known, and `second` is false if it was
    // there already. Ordinary names may repeat under the root.
    if (IsWellKnown(name) && !rootWellKnown_.insert(name).second) {
      site.Fail("the map has more than one '" + name + "'; the root keeps one of each of its well-known names");
    }
    rootChildren_.push_back(std::move(child));
  }

  int PhysicsLayer(const std::string& layerName, const Site& site) {
    const int layer = Layers::NameToLayer(layerName);
    if (layer < 0) site.Fail("unknown physics layer '" + layerName + "'");
    return layer;
  }

  // Converts a position on the map, so y is measured from the bottom edge. On a map 320 pixels
  // high at 32 pixels per unit, (64, 48) becomes (2, 8.5).
  Vec2 ToWorldPoint(double x, double y, const Site& site) const {
    return {data_detail::CheckedFloat(x / pixelsPerUnit_, site, DataLimits::MAX_COORDINATE),
            data_detail::CheckedFloat((heightPixels_ - y) / pixelsPerUnit_, site, DataLimits::MAX_COORDINATE)};
  }
  // Converts a distance, such as a layer offset or a polygon point relative to its object: y
  // changes sign, and the map height stays out because the position it is relative to already
  // includes it. At 32 pixels per unit, (64, 48) becomes (2, -1.5).
  Vec2 ToWorldVector(double x, double y, const Site& site) const {
    return {data_detail::CheckedFloat(x / pixelsPerUnit_, site, DataLimits::MAX_COORDINATE),
            data_detail::CheckedFloat(-y / pixelsPerUnit_, site, DataLimits::MAX_COORDINATE)};
  }

  // The fallback stands in for a missing key; a key that holds something other than a number is
  // refused.
  static double NumberOr(const Json& json, const char* key, double fallback, const Site& site) {
    auto it = json.find(key);
    if (it == json.end()) return fallback;
    return data_detail::ReadFloat(*it, site);
  }

  // `path` names the layer in messages ("Group/Walls"); `containerOffset` is where the
  // layer's container sits relative to the root.
  std::optional<ObjectData> ParseLayer(const Json& layer, const std::string& parentPath, Vec2 containerOffset,
                                       int inheritedPhysicsLayer, int depth) {
    if (!layer.is_object())
      Site(options_.file, "map", "field 'layers'").Fail("expected a layer, got " + Describe(layer));
    std::string name;
    if (auto it = layer.find("name"); it != layer.end()) {
      name = data_detail::ReadString(*it, Site(options_.file, "layer '" + parentPath + "'", "field 'name'"));
    }
    // Later code relies on a layer having a name. Without one it becomes "layer7" for id 7, or
    // plain "layer" when there is no integer id.
    if (name.empty()) {
      auto id = layer.find("id");
      name = "layer" + (id != layer.end() && id->is_number_integer() ? std::to_string(id->get<std::int64_t>()) : "");
    }
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    const std::string label = "layer '" + path + "'";
    auto site = [&](std::string_view what) { return Site(options_.file, label, what); };
    if (name.find('/') != std::string::npos) site("field 'name'").Fail("a name may not contain '/'");
    if (depth > DataLimits::MAX_TREE_DEPTH) site("").Fail("groups are nested too deep");

    auto typeIt = layer.find("type");
    if (typeIt == layer.end()) site("field 'type'").Fail("missing");
    const std::string& type = data_detail::ReadString(*typeIt, site("field 'type'"));
    // Leaves before properties and offsets are read, so a custom property on a skipped layer
    // cannot get the map refused.
    if (type == "tilelayer" || type == "imagelayer") {
      Log::Debug(options_.file + ": " + label + " (" + type + ") ignored: maps are made of objects");
      return std::nullopt;
    }
    if (type != "objectgroup" && type != "group") site("field 'type'").Fail("unknown layer type '" + type + "'");

    // A layer named like a physics layer uses it; otherwise the container's applies. The
    // physicsLayer property in the loop below overrides both.
    int physicsLayer = Layers::NameToLayer(name) >= 0 ? Layers::NameToLayer(name) : inheritedPhysicsLayer;
    for (const Property& property : ReadProperties(layer, label)) {
      const Site at = site("property '" + property.name + "'");
      if (property.name != PHYSICS_LAYER_PROPERTY) at.Fail("unknown property (a layer takes physicsLayer)");
      if (property.type != "string") at.Fail("expected a string property naming a physics layer");
      physicsLayer = PhysicsLayer(data_detail::ReadString(*property.value, at), at);
    }

    const Vec2 offset =
        ToWorldVector(NumberOr(layer, "offsetx", 0.0, site("field 'offsetx'")),
                      NumberOr(layer, "offsety", 0.0, site("field 'offsety'")), site("field 'offsetx'"));
    // The layer's place measured from the root, needed for whatever leaves its container. What
    // stays uses `offset` alone, since the parent's position adds the rest: in a group at (2, 0),
    // a layer offset by (1, -1) is placed at (1, -1) when it stays and at (3, -1) when hoisted.
    const Vec2 rootOffset = containerOffset + offset;
    ObjectData data;
    data.name = name;
    data.layer = physicsLayer;
    data.origin = options_.file + ": " + label;
    total_ = data_detail::AddObjects(total_, 1, site(""));
    // A well-known layer inside a group moves up to the root, keeping its place in the world.
    const bool hoisted = depth > 1 && IsWellKnown(name);
    data.position = Vec3(hoisted ? rootOffset : offset);

    if (type == "group") {
      auto children = layer.find("layers");
      if (children != layer.end()) {
        if (!children->is_array()) site("field 'layers'").Fail("expected an array, got " + Describe(*children));
        for (const Json& child : *children) {
          // An empty result adds nothing to this group's count: the layer was skipped, or it was
          // hoisted and the root counts it.
          if (std::optional<ObjectData> sub = ParseLayer(child, path, rootOffset, physicsLayer, depth + 1)) {
            data.objectCount += sub->objectCount;
            data.children.push_back(std::move(*sub));
          }
        }
      }
    } else {
      ParseObjects(layer, name, label, rootOffset, physicsLayer, data);
    }
    // The caller gets nothing back, so the layer does not end up in the tree twice.
    if (hoisted) {
      AddToRoot(std::move(data), site(""));
      return std::nullopt;
    }
    return data;
  }

  // Turns a layer's objects into children of `layerData`. They are collected first and attached at
  // the end, because spawn points are sorted in between.
  void ParseObjects(const Json& layer, const std::string& layerName, const std::string& layerLabel, Vec2 rootOffset,
                    int physicsLayer, ObjectData& layerData) {
    auto objects = layer.find("objects");
    if (objects == layer.end()) return;
    if (!objects->is_array()) {
      Site(options_.file, layerLabel, "field 'objects'").Fail("expected an array, got " + Describe(*objects));
    }
    // Inside a layer that itself has a well-known name, objects with such names stay where they
    // are; from other layers they move to the root.
    const bool keepsWellKnown = IsWellKnown(layerName);
    std::vector<Placed> placed;
    for (const Json& object : *objects) {
      std::optional<Placed> item = ParseObject(object, layerLabel, physicsLayer);
      if (!item) continue;
      if (!keepsWellKnown && item->data.name && IsWellKnown(*item->data.name)) {
        // Moves up to the root, keeping its place in the world.
        item->data.position = *item->data.position + Vec3(rootOffset);
        // Adding the summed offset is enough to keep the place, as layers are given a position but
        // no rotation or scale. An unnamed template instance has no name to test and stays in its
        // layer.
        AddToRoot(std::move(item->data), Site(options_.file, item->label, ""));
        continue;
      }
      placed.push_back(std::move(*item));
    }
    if (layerName == SPAWN_POINTS) {
      // A stable order the game can count on: by "order" where given, then by name.
      std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        // Objects with an order go before those without, lower orders first; the rest follow by
        // natural name, and the id settles equal names. Spawn10 with order 1 beside plain Spawn2
        // and Spawn1 gives Spawn10, Spawn1, Spawn2.
        if (a.order.has_value() != b.order.has_value()) return a.order.has_value();
        if (a.order && *a.order != *b.order) return *a.order < *b.order;
        const std::string nameA = a.data.name.value_or(std::string());
        const std::string nameB = b.data.name.value_or(std::string());
        if (NaturalLess(nameA, nameB)) return true;
        if (NaturalLess(nameB, nameA)) return false;
        return a.id < b.id;
      });
    }
    for (Placed& item : placed) {
      layerData.objectCount += item.data.objectCount;
      layerData.children.push_back(std::move(item.data));
    }
  }

  // The first four become colliders when the object has no class. A point is then a bare object,
  // and a tile without a class is dropped.
  enum class Shape { Rectangle, Ellipse, Polygon, Polyline, Point, Tile };

  // An object of a layer with what ordering and messages need.
  struct Placed {
    ObjectData data;
    std::string label;  // "object 'Floor' (id 3) in layer 'Ground'"
    std::optional<double> order;
    int id = 0;
  };

  // Used in messages and also as the start of the name given to an unnamed shape, such as
  // "rectangle12", so changing a word here changes the names of built objects.
  static const char* ShapeName(Shape shape) {
    switch (shape) {
      case Shape::Rectangle:
        return "rectangle";
      case Shape::Ellipse:
        return "ellipse";
      case Shape::Polygon:
        return "polygon";
      case Shape::Polyline:
        return "polyline";
      case Shape::Point:
        return "point";
      case Shape::Tile:
        return "tile";
    }
    return "object";
  }

  // Registered collider types the shapes become, checked so a missing registration is named.
  const ComponentType& ColliderType(const char* typeName, std::initializer_list<const char*> fields, const Site& site) {
    const ComponentType* type = registry_.Find(typeName);
    if (type == nullptr) {
      site.Fail("component '" + std::string(typeName) + "' is not registered (register the physics components)");
    }
    // Callers list "isTrigger" even where the shape does not set it, because ParseObject may
    // append that field later without looking it up again.
    for (const char* field : fields) {
      if (type->Field(field) == nullptr) {
        site.Fail("component '" + std::string(typeName) + "' has no field '" + field + "'");
      }
    }
    return *type;
  }

  std::vector<Vec2> ReadPoints(const Json& points, std::size_t minimum, const Site& site) {
    if (!points.is_array()) site.Fail("expected an array of points, got " + Describe(points));
    if (points.size() < minimum) site.Fail("needs at least " + std::to_string(minimum) + " points");
    if (points.size() > DataLimits::MAX_LIST_ITEMS) site.Fail("has too many points");
    std::vector<Vec2> result;
    result.reserve(points.size());
    for (const Json& point : points) {
      if (!point.is_object()) site.Fail("expected a point {\"x\": ..., \"y\": ...}, got " + Describe(point));
      auto x = point.find("x");
      auto y = point.find("y");
      if (x == point.end() || y == point.end()) site.Fail("a point needs x and y");
      // Points are relative to the object's own x and y, hence the vector conversion: at 32 pixels
      // per unit, (32, 16) becomes (1, -0.5).
      result.push_back(ToWorldVector(data_detail::ReadFloat(*x, site), data_detail::ReadFloat(*y, site), site));
    }
    return result;
  }

  // Works in stages: id, name and label for messages, then the shape, the world position, a
  // template reference or a collider, and the custom properties last, because they change the
  // layer and the components set before. Empty for text and tile objects without a class, which
  // are skipped.
  std::optional<Placed> ParseObject(const Json& object, const std::string& layerLabel, int physicsLayer) {
    const Site layerSite(options_.file, layerLabel, "field 'objects'");
    if (!object.is_object()) layerSite.Fail("expected an object, got " + Describe(object));
    Placed placed;
    int& id = placed.id;
    if (auto it = object.find("id"); it != object.end()) id = data_detail::ReadInt(*it, layerSite);
    std::string name;
    if (auto it = object.find("name"); it != object.end()) name = data_detail::ReadString(*it, layerSite);
    const std::string label =
        (name.empty() ? "object id " + std::to_string(id) : "object '" + name + "' (id " + std::to_string(id) + ")") +
        " in " + layerLabel;
    auto site = [&](std::string_view what) { return Site(options_.file, label, what); };
    if (name.find('/') != std::string::npos) site("field 'name'").Fail("a name may not contain '/'");

    std::string className;
    // A non-empty 'class' wins; 'type' is read when 'class' is missing or empty.
    for (const char* key : {"class", "type"}) {
      if (auto it = object.find(key); it != object.end() && className.empty()) {
        className = data_detail::ReadString(*it, site("field '" + std::string(key) + "'"));
      }
    }
    if (object.contains("template")) {
      site("field 'template'")
          .Fail("Tiled object templates (.tx) are not supported; give the object a class naming a template");
    }
    // Without a marker the object is a rectangle, and a 'point' or 'ellipse' that is false falls
    // through to the next test. A text object with a class also stays a rectangle, so its template
    // is placed at the middle of the text box.
    Shape shape = Shape::Rectangle;
    if (object.contains("gid"))
      shape = Shape::Tile;
    else if (object.contains("text")) {
      if (className.empty()) {
        Log::Debug(options_.file + ": " + label + " (text) ignored: text objects are editor notes");
        return std::nullopt;
      }
    } else if (auto it = object.find("point");
               it != object.end() && data_detail::ReadBool(*it, site("field 'point'"))) {
      shape = Shape::Point;
    } else if (auto e = object.find("ellipse");
               e != object.end() && data_detail::ReadBool(*e, site("field 'ellipse'"))) {
      shape = Shape::Ellipse;
    } else if (object.contains("polygon")) {
      shape = Shape::Polygon;
    } else if (object.contains("polyline")) {
      shape = Shape::Polyline;
    }
    if (shape == Shape::Tile && className.empty()) {
      Log::Debug(options_.file + ": " + label + " (tile) ignored: maps are made of objects");
      return std::nullopt;
    }

    // Missing sizes become 0, which suits points, outlines and template instances; the rectangle
    // and ellipse colliders below refuse it.
    const double x = NumberOr(object, "x", 0.0, site("field 'x'"));
    const double y = NumberOr(object, "y", 0.0, site("field 'y'"));
    const double width = NumberOr(object, "width", 0.0, site("field 'width'"));
    const double height = NumberOr(object, "height", 0.0, site("field 'height'"));
    const double rotation = data_detail::CheckedFloat(NumberOr(object, "rotation", 0.0, site("field 'rotation'")),
                                                      site("field 'rotation'"), DataLimits::MAX_COORDINATE);
    // Tiled turns objects clockwise (y down) about their (x, y); in the world that is the
    // same turn, counter-clockwise negative.
    const double radians = rotation * std::numbers::pi / 180.0;
    const double cosR = std::cos(radians);
    const double sinR = std::sin(radians);
    Vec2 anchor;
    // The object is placed at the shape's centre, as its collider gets a size or radius but no
    // offset. Half the size is turned about (x, y) in pixels first. A 64 by 32 rectangle at (32,
    // 32) has its centre at (64, 48) unrotated and at (32 - 16, 32 + 32) = (16, 64) when turned by
    // 90 degrees.
    if (shape == Shape::Rectangle || shape == Shape::Ellipse) {
      anchor = ToWorldPoint(x + cosR * width / 2 - sinR * height / 2, y + sinR * width / 2 + cosR * height / 2,
                            site("field 'x'"));
    } else if (shape == Shape::Tile) {
      // Tile objects hang from their bottom-left corner.
      anchor = ToWorldPoint(x + cosR * width / 2 + sinR * height / 2, y + sinR * width / 2 - cosR * height / 2,
                            site("field 'x'"));
    } else {
      // Outline points are stored relative to (x, y), so the object stays exactly there.
      anchor = ToWorldPoint(x, y, site("field 'x'"));
    }

    placed.label = label;
    ObjectData& data = placed.data;
    // Unnamed: "<shape><id>"; an unnamed template instance keeps its template's name.
    if (!name.empty())
      data.name = name;
    else if (className.empty())
      data.name = ShapeName(shape) + std::to_string(id);
    data.position = Vec3(anchor);
    data.rotation = static_cast<float>(-rotation);
    data.origin = options_.file + ": " + label;
    data.layer = physicsLayer;

    if (!className.empty()) {
      // The class is the template path. Width and height have done their part in the anchor and do
      // not scale the instance.
      data.templatePath = className;
      data.layer.reset();  // a template keeps its own layers unless the object names one
      data.objectCount = data_detail::ResolveNested(options_, className, site("class '" + className + "'"));
    } else {
      const double w = width / pixelsPerUnit_;
      const double h = height / pixelsPerUnit_;
      const Site shapeSite = site(std::string("shape (") + ShapeName(shape) + ")");
      switch (shape) {
        case Shape::Rectangle: {
          if (!(width > 0.0 && height > 0.0)) shapeSite.Fail("a rectangle needs a width and a height above 0");
          ColliderType("BoxCollider2D", {"size", "isTrigger"}, shapeSite);
          data.components.push_back(
              {"BoxCollider2D",
               {{"size", Vec2(data_detail::CheckedFloat(w, shapeSite, DataLimits::MAX_COORDINATE),
                              data_detail::CheckedFloat(h, shapeSite, DataLimits::MAX_COORDINATE))}}});
          break;
        }
        case Shape::Ellipse: {
          if (!(width > 0.0 && height > 0.0)) shapeSite.Fail("an ellipse needs a width and a height above 0");
          const float a = data_detail::CheckedFloat(w / 2, shapeSite, DataLimits::MAX_COORDINATE);
          const float b = data_detail::CheckedFloat(h / 2, shapeSite, DataLimits::MAX_COORDINATE);
          // The tolerance is a thousandth of the longer side: 100 by 100.05 differs by 0.05,
          // within 0.10005, and becomes a circle with the radius taken from the width. 100 by 101
          // becomes a polygon.
          if (std::fabs(width - height) <= 1e-3 * std::max(width, height)) {
            ColliderType("CircleCollider2D", {"radius", "isTrigger"}, shapeSite);
            data.components.push_back({"CircleCollider2D", {{"radius", a}}});
          } else {
            // Circles only in the physics: a non-circular ellipse becomes a polygon on it.
            ColliderType("PolygonCollider2D", {"points", "isTrigger"}, shapeSite);
            std::vector<Vec2> points;
            // Sixteen corners, one each 22.5 degrees counter-clockwise from (a, 0). They lie on
            // the ellipse, so the polygon's sides run slightly inside it.
            for (int i = 0; i < ELLIPSE_SEGMENTS; ++i) {
              const double angle = 2.0 * std::numbers::pi * i / ELLIPSE_SEGMENTS;
              points.push_back({static_cast<float>(a * std::cos(angle)), static_cast<float>(b * std::sin(angle))});
            }
            data.components.push_back({"PolygonCollider2D", {{"points", std::move(points)}}});
          }
          break;
        }
        // An outline needs three points to enclose an area; the open line below needs two.
        case Shape::Polygon:
          ColliderType("PolygonCollider2D", {"points", "isTrigger"}, shapeSite);
          data.components.push_back(
              {"PolygonCollider2D", {{"points", ReadPoints(object["polygon"], 3, site("field 'polygon'"))}}});
          break;
        case Shape::Polyline:
          ColliderType("EdgeCollider2D", {"points", "isTrigger"}, shapeSite);
          data.components.push_back(
              {"EdgeCollider2D", {{"points", ReadPoints(object["polyline"], 2, site("field 'polyline'"))}}});
          break;
        // No collider here: a point marks a place, and a tile without a class has already returned
        // above.
        case Shape::Point:
        case Shape::Tile:
          break;
      }
      // front() is the polygon collider pushed above, the sole component so far.
      if (data.name == CAMERA_BOUNDS) {
        if (shape != Shape::Polygon) shapeSite.Fail("CameraBounds must be a polygon (the camera's confining outline)");
        // The camera's outline confines the view; it must not push anything in the world.
        data.components.front().fields.emplace_back("isTrigger", true);
      }
    }

    // When this holds, the collider is the first component. SetComponentField adds new ones at the
    // back, so front() stays the collider in whatever order the properties come.
    const bool isShape = data.templatePath.empty() && shape != Shape::Point && shape != Shape::Tile;
    for (const Property& property : ReadProperties(object, label)) {
      const Site at = site("property '" + property.name + "'");
      if (property.name == TRIGGER_PROPERTY) {
        if (!isShape) at.Fail("isTrigger applies to shapes (rectangles, ellipses, polygons, polylines) only");
        data.components.front().fields.emplace_back("isTrigger", PropertyToField(property, FieldType::Bool, at));
      } else if (property.name == PHYSICS_LAYER_PROPERTY) {
        if (property.type != "string") at.Fail("expected a string property naming a physics layer");
        // Replaces the containing layer's physics layer or, on a template instance, sets the one
        // that was left to the template.
        data.layer = PhysicsLayer(data_detail::ReadString(*property.value, at), at);
      } else if (property.name == ORDER_PROPERTY) {
        if (property.type != "int" && property.type != "float") at.Fail("expected an int or float property");
        // Kept beside the object data and not built into it. The property is accepted in any layer
        // but has an effect in the SpawnPoints layer, where ParseObjects sorts.
        placed.order = data_detail::ReadFloat(*property.value, at);
      } else {
        SetComponentField(property, data, at);
      }
    }
    // The one place where an object joins the file's total, whether it then stays in its layer or
    // moves to the root. A template instance counts with all the objects it builds.
    total_ = data_detail::AddObjects(total_, data.objectCount, site(""));
    return placed;
  }

  // "Component.field": a field of that component on the object (added when it has none).
  void SetComponentField(const Property& property, ObjectData& data, const Site& site) {
    // The split is at the first dot, so any later dot belongs to the field name.
    const std::size_t dot = property.name.find('.');
    if (dot == std::string::npos) {
      site.Fail("unknown property (an object takes isTrigger, physicsLayer, order or Component.field)");
    }
    const std::string typeName = property.name.substr(0, dot);
    const std::string fieldName = property.name.substr(dot + 1);
    const ComponentType* type = registry_.Find(typeName);
    if (type == nullptr) site.Fail("unknown component '" + typeName + "'");
    const FieldInfo* field = type->Field(fieldName);
    if (field == nullptr) site.Fail("unknown field '" + fieldName + "' of component '" + typeName + "'");
    FieldValue value = PropertyToField(property, field->type, site);
    auto it = std::find_if(data.components.begin(), data.components.end(),
                           [&](const ComponentData& c) { return c.type == typeName; });
    if (it == data.components.end()) {
      data.components.push_back({typeName, {}});
      // Taken anew because push_back may move the vector's storage and invalidate the old
      // iterator.
      it = std::prev(data.components.end());
    }
    // Appended without looking for an earlier value, and the builder sets fields in this order. On
    // a rectangle, the property "BoxCollider2D.size" is therefore applied after the drawn size and
    // replaces it.
    it->fields.emplace_back(fieldName, std::move(value));
  }

  const ParseOptions& options_;
  const ComponentRegistry& registry_;
  // A placeholder until Parse has read the tile width and the map's properties; nothing is
  // converted before that.
  double pixelsPerUnit_ = 1.0;
  double heightPixels_ = 0.0;
  std::size_t total_ = 0;
  // The root's direct children in the order they were finished, hoisted layers and objects among
  // them.
  std::vector<ObjectData> rootChildren_;
  std::set<std::string, std::less<>> rootWellKnown_;
};

}  // namespace

DataResult ParseTiledMap(std::string_view text, const ParseOptions& options) {
  return data_detail::Guarded(options.file, [&] {
    // Has to stay alive until Parse returns, because each Property points into it. The finished
    // tree holds its own copies.
    const Json json = data_detail::ParseJson(text, options.file);
    MapParser parser(options);
    std::vector<ObjectData> roots;
    roots.push_back(parser.Parse(json));
    return roots;
  });
}

}  // namespace engine
