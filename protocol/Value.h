#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace protocol {

struct Vec2f {
  float x = 0.0f;
  float y = 0.0f;
  bool operator==(const Vec2f&) const = default;
};

struct Vec3f {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  bool operator==(const Vec3f&) const = default;
};

// A member of a room as a value: its actor number.
struct PlayerRef {
  std::int32_t actor = 0;
  bool operator==(const PlayerRef&) const = default;
};

class Value;
using ValueArray = std::vector<Value>;
using ValueMap = std::map<std::string, Value, std::less<>>;

// One value of the wire vocabulary: null, bool, byte, int, float, string, 2D and 3D vectors, a
// player handle, arrays and string-keyed maps. Copies are deep.
class Value {
 public:
  enum class Type : std::uint8_t { Null, Bool, Byte, Int, Float, String, Vec2, Vec3, Player, Array, Map };

  Value() = default;
  Value(std::nullptr_t) {}                                                        // NOLINT(google-explicit-constructor)
  Value(bool value) : type_(Type::Bool), bool_(value) {}                          // NOLINT
  Value(std::uint8_t value) : type_(Type::Byte), byte_(value) {}                  // NOLINT
  Value(std::int32_t value) : type_(Type::Int), int_(value) {}                    // NOLINT
  Value(float value) : type_(Type::Float), float_(value) {}                       // NOLINT
  Value(double value) : type_(Type::Float), float_(static_cast<float>(value)) {}  // NOLINT
  Value(std::string value);                                                       // NOLINT
  Value(std::string_view value);                                                  // NOLINT
  Value(const char* value);                                                       // NOLINT
  Value(Vec2f value) : type_(Type::Vec2), vec2_(value) {}                         // NOLINT
  Value(Vec3f value) : type_(Type::Vec3), vec_(value) {}                          // NOLINT
  Value(PlayerRef value) : type_(Type::Player), int_(value.actor) {}              // NOLINT
  Value(ValueArray value);                                                        // NOLINT
  Value(ValueMap value);                                                          // NOLINT

  Value(const Value& other);
  Value(Value&& other) noexcept;
  Value& operator=(const Value& other);
  Value& operator=(Value&& other) noexcept;
  ~Value();

  Type type() const { return type_; }
  bool IsNull() const { return type_ == Type::Null; }
  bool Is(Type type) const { return type_ == type; }

  // Typed reads: null when the value holds another type.
  const bool* GetBool() const { return type_ == Type::Bool ? &bool_ : nullptr; }
  const std::uint8_t* GetByte() const { return type_ == Type::Byte ? &byte_ : nullptr; }
  const std::int32_t* GetInt() const { return type_ == Type::Int ? &int_ : nullptr; }
  const float* GetFloat() const { return type_ == Type::Float ? &float_ : nullptr; }
  const std::string* GetString() const { return type_ == Type::String ? text_.get() : nullptr; }
  const Vec2f* GetVec2() const { return type_ == Type::Vec2 ? &vec2_ : nullptr; }
  const Vec3f* GetVec3() const { return type_ == Type::Vec3 ? &vec_ : nullptr; }
  std::int32_t PlayerActor() const { return type_ == Type::Player ? int_ : 0; }
  const ValueArray* GetArray() const { return type_ == Type::Array ? array_.get() : nullptr; }
  ValueArray* GetArray() { return type_ == Type::Array ? array_.get() : nullptr; }
  const ValueMap* GetMap() const { return type_ == Type::Map ? map_.get() : nullptr; }
  ValueMap* GetMap() { return type_ == Type::Map ? map_.get() : nullptr; }

  bool operator==(const Value& other) const;

  // A short readable form for logs and test messages, e.g. [1, "a", (1, 2)].
  std::string ToString() const;

 private:
  void CopyFrom(const Value& other);

  Type type_ = Type::Null;
  bool bool_ = false;
  std::uint8_t byte_ = 0;
  std::int32_t int_ = 0;  // Int and Player
  float float_ = 0.0f;
  Vec2f vec2_{};
  Vec3f vec_{};
  std::unique_ptr<std::string> text_;
  std::unique_ptr<ValueArray> array_;
  std::unique_ptr<ValueMap> map_;
};

std::string_view TypeName(Value::Type type);

}  // namespace protocol
