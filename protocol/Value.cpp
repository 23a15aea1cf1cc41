/*
 * Builds, copies, moves, compares and prints the tagged value. `type_` says which member is
 * meaningful; strings, arrays and maps live behind their own pointer, and operator== and ToString
 * follow that pointer without a null check. So every change of type has to set the tag and the
 * payload together, as the constructors, CopyFrom and the moves do. Copying, comparing and
 * printing recurse through nested arrays and maps by way of the elements' own operations.
 */
#include "protocol/Value.h"

#include <cstdio>

namespace protocol {

Value::Value(std::string value) : type_(Type::String), text_(std::make_unique<std::string>(std::move(value))) {}
Value::Value(std::string_view value) : Value(std::string(value)) {}
// A null `const char*` gives an empty String, not a Null value; only a literal nullptr picks the
// header's nullptr_t constructor and gives Null.
Value::Value(const char* value) : Value(std::string(value != nullptr ? value : "")) {}
Value::Value(ValueArray value) : type_(Type::Array), array_(std::make_unique<ValueArray>(std::move(value))) {}
Value::Value(ValueMap value) : type_(Type::Map), map_(std::make_unique<ValueMap>(std::move(value))) {}

Value::Value(const Value& other) { CopyFrom(other); }

Value::Value(Value&& other) noexcept
    : type_(other.type_),
      bool_(other.bool_),
      byte_(other.byte_),
      int_(other.int_),
      float_(other.float_),
      vec2_(other.vec2_),
      vec_(other.vec_),
      text_(std::move(other.text_)),
      array_(std::move(other.array_)),
      map_(std::move(other.map_)) {
  // The pointers have been moved out, so the source must stop claiming a String, Array or Map:
  // with the old tag, comparing or printing it would follow a null pointer.
  other.type_ = Type::Null;
}

Value& Value::operator=(const Value& other) {
  if (this != &other) {
    // The copy is finished before this value changes, so a failed allocation leaves it as it was,
    // and `other` may be an element inside this value's own array or map.
    Value copy(other);
    *this = std::move(copy);
  }
  return *this;
}

Value& Value::operator=(Value&& other) noexcept {
  if (this != &other) {
    type_ = other.type_;
    bool_ = other.bool_;
    byte_ = other.byte_;
    int_ = other.int_;
    float_ = other.float_;
    vec2_ = other.vec2_;
    vec_ = other.vec_;
    text_ = std::move(other.text_);
    array_ = std::move(other.array_);
    map_ = std::move(other.map_);
    other.type_ = Type::Null;
  }
  return *this;
}

Value::~Value() = default;

void Value::CopyFrom(const Value& other) {
  type_ = other.type_;
  bool_ = other.bool_;
  byte_ = other.byte_;
  int_ = other.int_;
  float_ = other.float_;
  vec2_ = other.vec2_;
  vec_ = other.vec_;
  // Exactly the payloads the source owns are cloned. Copying the array or map runs Value's copy
  // constructor on each element, which comes back here and makes the copy deep at every level.
  text_ = other.text_ ? std::make_unique<std::string>(*other.text_) : nullptr;
  array_ = other.array_ ? std::make_unique<ValueArray>(*other.array_) : nullptr;
  map_ = other.map_ ? std::make_unique<ValueMap>(*other.map_) : nullptr;
}

bool Value::operator==(const Value& other) const {
  // Values of different types are unequal even when their numbers match: Int 5 is neither Byte 5,
  // Float 5 nor Player 5.
  if (type_ != other.type_) return false;
  switch (type_) {
    case Type::Null:
      return true;
    case Type::Bool:
      return bool_ == other.bool_;
    case Type::Byte:
      return byte_ == other.byte_;
    case Type::Int:
    // Both types keep their number in `int_`; the tag check above has already told them apart.
    case Type::Player:
      return int_ == other.int_;
    case Type::Float:
      // Plain float comparison: 0.0 equals -0.0, and a NaN is unequal even to itself.
      return float_ == other.float_;
    case Type::String:
      return *text_ == *other.text_;
    case Type::Vec2:
      return vec2_ == other.vec2_;
    case Type::Vec3:
      return vec_ == other.vec_;
    case Type::Array:
      return *array_ == *other.array_;
    case Type::Map:
      return *map_ == *other.map_;
  }
  return false;
}

namespace {
std::string FormatFloat(float value) {
  char buffer[32];
  // %g keeps six significant digits, so 1234567 prints as 1.23457e+06; the text is for reading and
  // need not give the same float back.
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
  return buffer;
}
}  // namespace

std::string Value::ToString() const {
  switch (type_) {
    case Type::Null:
      return "null";
    case Type::Bool:
      return bool_ ? "true" : "false";
    case Type::Byte:
      return "byte " + std::to_string(byte_);
    case Type::Int:
      return std::to_string(int_);
    case Type::Float:
      // The suffix tells a Float from an Int: 2.0 prints as 2f, the integer 2 as 2.
      return FormatFloat(float_) + "f";
    case Type::String:
      // Quotes and control characters inside the text are printed as they are, without escapes.
      return '"' + *text_ + '"';
    case Type::Vec2:
      return "(" + FormatFloat(vec2_.x) + ", " + FormatFloat(vec2_.y) + ")";
    case Type::Vec3:
      return "(" + FormatFloat(vec_.x) + ", " + FormatFloat(vec_.y) + ", " + FormatFloat(vec_.z) + ")";
    case Type::Player:
      return "player " + std::to_string(int_);
    case Type::Array: {
      std::string out = "[";
      for (std::size_t i = 0; i < array_->size(); ++i) out += (i ? ", " : "") + (*array_)[i].ToString();
      return out + "]";
    }
    case Type::Map: {
      std::string out = "{";
      bool first = true;
      // The map is ordered, so equal maps list their keys in the same order, however they were
      // filled.
      for (const auto& [key, value] : *map_) {
        out += (first ? "" : ", ") + ('"' + key + "\": ") + value.ToString();
        first = false;
      }
      return out + "}";
    }
  }
  return "?";
}

std::string_view TypeName(Value::Type type) {
  switch (type) {
    case Value::Type::Null:
      return "null";
    case Value::Type::Bool:
      return "bool";
    case Value::Type::Byte:
      return "byte";
    case Value::Type::Int:
      return "int";
    case Value::Type::Float:
      return "float";
    case Value::Type::String:
      return "string";
    case Value::Type::Vec2:
      return "2D vector";
    case Value::Type::Vec3:
      return "3D vector";
    case Value::Type::Player:
      return "player";
    case Value::Type::Array:
      return "array";
    case Value::Type::Map:
      return "map";
  }
  // Reached only for a number outside the enum, since each enumerator returns above.
  return "?";
}

}  // namespace protocol
