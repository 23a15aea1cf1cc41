#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/base/Vector.h"
#include "engine/core/Component.h"

namespace engine {

class GameObject;

// A field value as templates and scenes give it. Enumerations travel as int.
using FieldValue = std::variant<bool, int, float, std::string, Vec2, Vec3, std::vector<std::string>, std::vector<Vec2>>;

enum class FieldType { Bool, Int, Float, String, Vec2, Vec3, StringList, Vec2List };

std::string_view FieldTypeName(FieldType type);

struct FieldInfo {
  std::string name;
  FieldType type;
  std::function<void(Component&, const FieldValue&)> set;
  std::function<FieldValue(const Component&)> get;
};

// Declares the data fields of one component type.
template <class T>
class FieldList {
 public:
  explicit FieldList(std::vector<FieldInfo>& fields) : fields_(fields) {}

  // `member` may belong to T or to one of its bases.
  template <class M, class C>
  requires std::is_base_of_v<C, T> FieldList& Add(std::string name, M C::*member) {
    using Stored = std::conditional_t<std::is_enum_v<M>, int, M>;
    FieldInfo info{std::move(name), TypeOf<Stored>(), nullptr, nullptr};
    info.set = [member](Component& c, const FieldValue& v) {
      static_cast<T&>(c).*member = static_cast<M>(std::get<Stored>(v));
    };
    info.get = [member](const Component& c) -> FieldValue {
      return static_cast<Stored>(static_cast<const T&>(c).*member);
    };
    fields_.push_back(std::move(info));
    return *this;
  }

 private:
  template <class S>
  static constexpr FieldType TypeOf() {
    if constexpr (std::is_same_v<S, bool>)
      return FieldType::Bool;
    else if constexpr (std::is_same_v<S, int>)
      return FieldType::Int;
    else if constexpr (std::is_same_v<S, float>)
      return FieldType::Float;
    else if constexpr (std::is_same_v<S, std::string>)
      return FieldType::String;
    else if constexpr (std::is_same_v<S, Vec2>)
      return FieldType::Vec2;
    else if constexpr (std::is_same_v<S, Vec3>)
      return FieldType::Vec3;
    else if constexpr (std::is_same_v<S, std::vector<std::string>>)
      return FieldType::StringList;
    else if constexpr (std::is_same_v<S, std::vector<Vec2>>)
      return FieldType::Vec2List;
    else
      static_assert(sizeof(S) == 0, "unsupported field type");
  }

  std::vector<FieldInfo>& fields_;
};

struct ComponentType {
  std::string name;
  std::type_index type;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;

  const FieldInfo* Field(std::string_view fieldName) const;
};

// The component types that data can name, with their fields. Registration is explicit (each
// library has a function that registers its components), so nothing depends on static
// initialisation order or on the linker keeping unreferenced objects.
class ComponentRegistry {
 public:
  static ComponentRegistry& Global();

  template <class T>
  void Register(std::string name, void (*declareFields)(FieldList<T>&) = nullptr) {
    ComponentType type{name, std::type_index(typeid(T)), [] { return std::make_unique<T>(); }, {}};
    if (declareFields != nullptr) {
      FieldList<T> list(type.fields);
      declareFields(list);
    }
    Add(std::move(type));
  }

  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(const Component& component) const;
  std::string_view NameOf(const Component& component) const;

  // Adds a component by type name. Null, with `error` set, for an unknown name.
  Component* AddTo(GameObject& object, std::string_view typeName, std::string* error = nullptr) const;
  // Sets a field by name; an int is accepted for a float field. False, with `error` set,
  // for an unknown field or a value of the wrong type.
  bool SetField(Component& component, std::string_view field, const FieldValue& value,
                std::string* error = nullptr) const;

 private:
  void Add(ComponentType type);

  std::map<std::string, ComponentType, std::less<>> byName_;
  std::map<std::type_index, std::string> byType_;
};

}  // namespace engine
