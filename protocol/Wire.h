#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/Limits.h"
#include "protocol/Value.h"

namespace protocol {

// Appends fields to a byte buffer. Every message declares its fields once, in a static
// `Fields(io, message)` function that both this writer and WireReader run, so the two sides
// cannot disagree. The writer checks the same limits as the reader: a message the peer would
// refuse is never produced (Failed() tells, Error() says why).
class WireWriter {
 public:
  explicit WireWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  void U8(const std::uint8_t& value, const char* name);
  void U16(const std::uint16_t& value, const char* name);
  void U32(const std::uint32_t& value, const char* name);
  void U64(const std::uint64_t& value, const char* name);  // unsigned varint
  void I32(const std::int32_t& value, const char* name);   // zigzag varint
  void Bool(const bool& value, const char* name);
  void F32(const float& value, const char* name);  // finite values only
  void Vec3(const Vec3f& value, const char* name);
  void Text(const std::string& value, std::size_t maxBytes, const char* name);
  void Val(const Value& value, const char* name);
  void Array(const ValueArray& value, const char* name);
  void Map(const ValueMap& value, const char* name);
  template <class E>
  void Enum(const E& value, std::uint8_t maxValue, const char* name) {
    const auto raw = static_cast<std::uint8_t>(value);
    if (raw > maxValue) Fail(name, "out of range");
    U8(raw, name);
  }
  template <class T, class Each>
  void List(const std::vector<T>& items, std::size_t maxCount, const char* name, Each each) {
    if (items.size() > maxCount) return Fail(name, "has too many entries");
    U64(items.size(), name);
    for (const T& item : items) each(*this, item);
  }

  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  void Fail(const char* name, std::string_view what);

 private:
  void WriteValue(const Value& value, std::size_t depth, const char* name);
  void RawVarint(std::uint64_t value);
  void RawFloat(float value);

  std::vector<std::uint8_t>& out_;
  std::string error_;
};

// Reads fields back, checking every size, range and encoding; the first problem is kept in
// Error() and everything after it reads as empty.
class WireReader {
 public:
  explicit WireReader(std::span<const std::uint8_t> bytes) : at_(bytes.data()), end_(bytes.data() + bytes.size()) {}

  void U8(std::uint8_t& value, const char* name);
  void U16(std::uint16_t& value, const char* name);
  void U32(std::uint32_t& value, const char* name);
  void U64(std::uint64_t& value, const char* name);
  void I32(std::int32_t& value, const char* name);
  void Bool(bool& value, const char* name);
  void F32(float& value, const char* name);
  void Vec3(Vec3f& value, const char* name);
  void Text(std::string& value, std::size_t maxBytes, const char* name);
  void Val(Value& value, const char* name);
  void Array(ValueArray& value, const char* name);
  void Map(ValueMap& value, const char* name);
  template <class E>
  void Enum(E& value, std::uint8_t maxValue, const char* name) {
    std::uint8_t raw = 0;
    U8(raw, name);
    if (raw > maxValue) return Fail(name, "out of range (" + std::to_string(raw) + ")");
    value = static_cast<E>(raw);
  }
  template <class T, class Each>
  void List(std::vector<T>& items, std::size_t maxCount, const char* name, Each each) {
    const std::size_t count = Count(maxCount, name);
    items.clear();
    items.reserve(count);
    for (std::size_t i = 0; i < count && !Failed(); ++i) each(*this, items.emplace_back());
  }

  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  std::size_t Remaining() const { return static_cast<std::size_t>(end_ - at_); }
  const std::uint8_t* Position() const { return at_; }
  void Fail(const char* name, std::string_view what);

 private:
  // A count that cannot exceed `maxCount` nor the bytes left (every entry takes one at least).
  std::size_t Count(std::size_t maxCount, const char* name);
  void ReadValue(Value& value, std::size_t depth, const char* name);
  bool RawVarint(std::uint64_t& value);
  bool RawFloat(float& value);
  bool RawText(std::string& value, std::size_t maxBytes, const char* name);

  const std::uint8_t* at_;
  const std::uint8_t* end_;
  std::string error_;
};

// Bytes a map or an array takes on the wire (as a message field).
std::size_t EncodedSize(const ValueMap& map);
std::size_t EncodedSize(const ValueArray& array);

// Value tags on the wire.
enum class ValueTag : std::uint8_t {
  Null = 0,
  False = 1,
  True = 2,
  Byte = 3,
  Int = 4,
  Float = 5,
  String = 6,
  Vec2 = 7,
  Vec3 = 8,
  Player = 9,
  Array = 10,
  Map = 11,
};

}  // namespace protocol
