/*
 * Lets data create components and set their fields by name. Types are stored by name, and a second
 * map leads from the C++ type to that name, so a live component can be traced back to its field
 * list. SetField follows that path, checks the value's type and then calls the setter that
 * FieldList made.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/core/GameObject.h"

namespace engine {

std::string_view FieldTypeName(FieldType type) {
  switch (type) {
    case FieldType::Bool:
      return "bool";
    case FieldType::Int:
      return "int";
    case FieldType::Float:
      return "float";
    case FieldType::String:
      return "string";
    case FieldType::Vec2:
      return "vector2";
    case FieldType::Vec3:
      return "vector3";
    case FieldType::StringList:
      return "string list";
    case FieldType::Vec2List:
      return "point list";
  }
  return "unknown";
}

const FieldInfo* ComponentType::Field(std::string_view fieldName) const {
  for (const FieldInfo& field : fields) {
    if (field.name == fieldName) return &field;
  }
  return nullptr;
}

ComponentRegistry& ComponentRegistry::Global() {
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::Add(ComponentType type) {
  // Both maps are updated together because lookup by component goes through the name. Registering
  // a name again replaces its entry.
  byType_.insert_or_assign(type.type, type.name);
  // The key is its own copy because `type`, which also holds the name, is moved from in the same
  // call.
  std::string name = type.name;
  byName_.insert_or_assign(std::move(name), std::move(type));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::Find(const Component& component) const {
  // typeid gives the dynamic type and the match is exact: an unregistered subclass is not found
  // through its registered base.
  auto it = byType_.find(std::type_index(typeid(component)));
  return it == byType_.end() ? nullptr : Find(it->second);
}

std::string_view ComponentRegistry::NameOf(const Component& component) const {
  const ComponentType* type = Find(component);
  return type != nullptr ? std::string_view(type->name) : std::string_view(typeid(component).name());
}

Component* ComponentRegistry::AddTo(GameObject& object, std::string_view typeName, std::string* error) const {
  const ComponentType* type = Find(typeName);
  if (type == nullptr) {
    if (error != nullptr) *error = "unknown component '" + std::string(typeName) + "'";
    return nullptr;
  }
  return object.AddComponent(type->create());
}

bool ComponentRegistry::SetField(Component& component, std::string_view field, const FieldValue& value,
                                 std::string* error) const {
  const ComponentType* type = Find(component);
  const FieldInfo* info = type != nullptr ? type->Field(field) : nullptr;
  if (info == nullptr) {
    if (error != nullptr) {
      *error = "unknown field '" + std::string(field) + "' of component '" + std::string(NameOf(component)) + "'";
    }
    return false;
  }
  // Must list the types in the order of FieldValue's alternatives, since value.index() picks the
  // entry. The assertion below checks only the count, not the order.
  static constexpr FieldType VALUE_TYPES[] = {FieldType::Bool,       FieldType::Int,     FieldType::Float,
                                              FieldType::String,     FieldType::Vec2,    FieldType::Vec3,
                                              FieldType::StringList, FieldType::Vec2List};
  static_assert(std::size(VALUE_TYPES) == std::variant_size_v<FieldValue>);
  const FieldType given = VALUE_TYPES[value.index()];
  // The setter reads the variant with std::get, which throws on another alternative, so the types
  // have to match before it is called.
  if (given == info->type) {
    info->set(component, value);
    return true;
  }
  // The one conversion made: int 3 is stored as 3.0f. A float for an int field is refused.
  if (info->type == FieldType::Float && given == FieldType::Int) {
    info->set(component, static_cast<float>(std::get<int>(value)));
    return true;
  }
  if (error != nullptr) {
    *error = "field '" + info->name + "' expects " + std::string(FieldTypeName(info->type)) + ", got " +
             std::string(FieldTypeName(given));
  }
  return false;
}

}  // namespace engine
