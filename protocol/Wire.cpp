/*
 * Turns typed fields and `Value` trees into a compact byte stream and back. U16, U32 and floats
 * have a fixed width, low byte first; counts, lengths, U64 and I32 are varints; a `Value` starts
 * with a tag byte that decides how the rest is read. Nested arrays and maps recurse with a depth
 * counter, held to the same limit on both sides. Errors are sticky: the first message stays, the
 * writer may go on appending, and the reader jumps to the end of its input. Callers therefore
 * check Failed() after the last field, before using the result.
 */
#include "protocol/Wire.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "common/text/Utf8.h"

namespace protocol {

// Measures by really encoding into a scratch buffer, so the size follows the format without a
// second set of rules. A map field has no tag: an empty map takes 1 byte, its count, and {"hp": 5}
// with an Int takes 6 (count, key length, two key bytes, tag, value). The writer's error is not
// passed on, so the number describes a map within the limits.
std::size_t EncodedSize(const ValueMap& map) {
  std::vector<std::uint8_t> scratch;
  WireWriter writer(scratch);
  writer.Map(map, "map");
  return scratch.size();
}

// Unlike a map field, an array field carries its tag, so an empty array takes 2 bytes: tag and
// count.
std::size_t EncodedSize(const ValueArray& array) {
  std::vector<std::uint8_t> scratch;
  WireWriter writer(scratch);
  writer.Array(array, "array");
  return scratch.size();
}

// ---------------------------------------------------------------------------------------
// Writer

void WireWriter::Fail(const char* name, std::string_view what) {
  // Later failures do not replace the first reason. Bytes already in `out_` stay there, so a
  // failed writer's buffer must not be sent.
  if (error_.empty()) error_ = std::string(name) + " " + std::string(what);
}

// Seven bits a byte, lowest group first; the high bit says that another byte follows. 300 becomes
// AC 02: the low seven bits 2C with the high bit set, then 300 >> 7 = 2. Zero still takes one
// byte.
void WireWriter::RawVarint(std::uint64_t value) {
  while (value >= 0x80) {
    out_.push_back(static_cast<std::uint8_t>(value | 0x80));
    value >>= 7;
  }
  out_.push_back(static_cast<std::uint8_t>(value));
}

// Shifting the bit pattern, rather than copying memory, gives the same byte order on every host:
// 1.0f is 0x3F800000 and goes out as 00 00 80 3F.
void WireWriter::RawFloat(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void WireWriter::U8(const std::uint8_t& value, const char*) { out_.push_back(value); }

void WireWriter::U16(const std::uint16_t& value, const char*) {
  out_.push_back(static_cast<std::uint8_t>(value));
  out_.push_back(static_cast<std::uint8_t>(value >> 8));
}

void WireWriter::U32(const std::uint32_t& value, const char*) {
  for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void WireWriter::U64(const std::uint64_t& value, const char*) { RawVarint(value); }

void WireWriter::I32(const std::int32_t& value, const char*) {
  // Zigzag puts the sign in the lowest bit, so small negative numbers stay short: 0, -1, 1, -2
  // become 0, 1, 2, 3. Without it -1 would be 0xFFFFFFFF and take five bytes.
  const auto zigzag = (static_cast<std::uint32_t>(value) << 1) ^ static_cast<std::uint32_t>(value >> 31);
  RawVarint(zigzag);
}

void WireWriter::Bool(const bool& value, const char*) { out_.push_back(value ? 1 : 0); }

void WireWriter::F32(const float& value, const char* name) {
  if (!std::isfinite(value)) Fail(name, "is not a finite number");
  RawFloat(value);
}

void WireWriter::Vec3(const Vec3f& value, const char* name) {
  F32(value.x, name);
  F32(value.y, name);
  F32(value.z, name);
}

void WireWriter::Text(const std::string& value, std::size_t maxBytes, const char* name) {
  // The limit counts bytes, not characters. The length is tested first, so the UTF-8 scan never
  // runs over a text that is too long.
  if (value.size() > maxBytes) {
    Fail(name, "is too long (" + std::to_string(value.size()) + " > " + std::to_string(maxBytes) + " bytes)");
  } else if (!common::text::IsValidUtf8(value)) {
    Fail(name, "is not valid UTF-8");
  }
  RawVarint(value.size());
  out_.insert(out_.end(), value.begin(), value.end());
}

void WireWriter::Val(const Value& value, const char* name) { WriteValue(value, 0, name); }

// Writes the same bytes as WriteValue gives for an array at depth 0, which lets the reader take
// the field through Val. The elements start at depth 1 because the array itself is the first
// level. The size is tested before the tag, so a refused array adds nothing.
void WireWriter::Array(const ValueArray& value, const char* name) {
  if (value.size() > limits::ARRAY_ELEMENTS) return Fail(name, "has too many elements");
  out_.push_back(static_cast<std::uint8_t>(ValueTag::Array));
  RawVarint(value.size());
  for (const Value& item : value) WriteValue(item, 1, name);
}

// No tag goes out, since the reader's Map expects the count first; adding one here would break
// that pair. As with Array, the entries are at depth 1.
void WireWriter::Map(const ValueMap& value, const char* name) {
  if (value.size() > limits::MAP_ENTRIES) return Fail(name, "has too many entries");
  RawVarint(value.size());
  for (const auto& [key, entry] : value) {
    if (key.empty()) Fail(name, "has an empty key");
    Text(key, limits::KEY_BYTES, name);
    WriteValue(entry, 1, name);
  }
}

// `depth` is the number of containers around this value. A container is refused once it reaches
// VALUE_DEPTH, while a plain value at that depth still passes. ReadValue must keep the same cases,
// order and depth test.
void WireWriter::WriteValue(const Value& value, std::size_t depth, const char* name) {
  using Type = Value::Type;
  switch (value.type()) {
    case Type::Null:
      out_.push_back(static_cast<std::uint8_t>(ValueTag::Null));
      return;
    case Type::Bool:
      // The tag alone holds a bool; no payload byte follows.
      out_.push_back(static_cast<std::uint8_t>(*value.GetBool() ? ValueTag::True : ValueTag::False));
      return;
    case Type::Byte:
      out_.push_back(static_cast<std::uint8_t>(ValueTag::Byte));
      out_.push_back(*value.GetByte());
      return;
    case Type::Int:
      out_.push_back(static_cast<std::uint8_t>(ValueTag::Int));
      I32(*value.GetInt(), name);
      return;
    case Type::Float:
      out_.push_back(static_cast<std::uint8_t>(ValueTag::Float));
      F32(*value.GetFloat(), name);
      return;
    case Type::String:
      out_.push_back(static_cast<std::uint8_t>(ValueTag::String));
      Text(*value.GetString(), limits::TEXT_BYTES, name);
      return;
    case Type::Vec2:
      out_.push_back(static_cast<std::uint8_t>(ValueTag::Vec2));
      F32(value.GetVec2()->x, name);
      F32(value.GetVec2()->y, name);
      return;
    case Type::Vec3:
      out_.push_back(static_cast<std::uint8_t>(ValueTag::Vec3));
      Vec3(*value.GetVec3(), name);
      return;
    case Type::Player:
      out_.push_back(static_cast<std::uint8_t>(ValueTag::Player));
      I32(value.PlayerActor(), name);
      return;
    case Type::Array: {
      const ValueArray& items = *value.GetArray();
      if (depth >= limits::VALUE_DEPTH) return Fail(name, "is nested too deeply");
      if (items.size() > limits::ARRAY_ELEMENTS) return Fail(name, "has too many elements");
      out_.push_back(static_cast<std::uint8_t>(ValueTag::Array));
      RawVarint(items.size());
      for (const Value& item : items) WriteValue(item, depth + 1, name);
      return;
    }
    case Type::Map: {
      const ValueMap& entries = *value.GetMap();
      if (depth >= limits::VALUE_DEPTH) return Fail(name, "is nested too deeply");
      if (entries.size() > limits::MAP_ENTRIES) return Fail(name, "has too many entries");
      out_.push_back(static_cast<std::uint8_t>(ValueTag::Map));
      RawVarint(entries.size());
      // The map iterates in key order, so the order in which entries were inserted does not change
      // the bytes.
      for (const auto& [key, entry] : entries) {
        if (key.empty()) Fail(name, "has an empty key");
        Text(key, limits::KEY_BYTES, name);
        WriteValue(entry, depth + 1, name);
      }
      return;
    }
  }
}

// ---------------------------------------------------------------------------------------
// Reader

void WireReader::Fail(const char* name, std::string_view what) {
  if (error_.empty()) error_ = std::string(name) + " " + std::string(what);
  // With nothing left to read, the raw reads after this fail too, and loops that test Failed()
  // stop.
  at_ = end_;
}

bool WireReader::RawVarint(std::uint64_t& value) {
  value = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (at_ == end_) return false;
    const std::uint8_t byte = *at_++;
    // Nine bytes have filled 63 bits, so the tenth may add just one more. A larger byte would
    // overflow 64 bits or ask for an eleventh byte.
    if (shift == 63 && byte > 1) return false;
    value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return true;
  }
  return false;
}

bool WireReader::RawFloat(float& value) {
  if (Remaining() < 4) return false;
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(at_[i]) << (8 * i);
  at_ += 4;
  value = std::bit_cast<float>(bits);
  return true;
}

void WireReader::U8(std::uint8_t& value, const char* name) {
  if (Failed()) return;
  if (at_ == end_) return Fail(name, "is cut off");
  value = *at_++;
}

void WireReader::U16(std::uint16_t& value, const char* name) {
  if (Failed()) return;
  if (Remaining() < 2) return Fail(name, "is cut off");
  value = static_cast<std::uint16_t>(at_[0] | (at_[1] << 8));
  at_ += 2;
}

void WireReader::U32(std::uint32_t& value, const char* name) {
  if (Failed()) return;
  if (Remaining() < 4) return Fail(name, "is cut off");
  value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(at_[i]) << (8 * i);
  at_ += 4;
}

void WireReader::U64(std::uint64_t& value, const char* name) {
  if (Failed()) return;
  if (!RawVarint(value)) Fail(name, "is not a valid varint");
}

void WireReader::I32(std::int32_t& value, const char* name) {
  if (Failed()) return;
  std::uint64_t raw = 0;
  // A varint can hold 64 bits; a value above 32 is refused here because the cast below would
  // silently drop its upper bits.
  if (!RawVarint(raw) || raw > 0xFFFFFFFFull) return Fail(name, "is not a valid 32-bit integer");
  const auto zigzag = static_cast<std::uint32_t>(raw);
  // Undoes the zigzag: ~(bit) + 1 is all ones when the lowest bit is set and zero otherwise. For 3
  // this gives 1 ^ 0xFFFFFFFF = -2, and for 2 it gives 1 ^ 0 = 1.
  value = static_cast<std::int32_t>((zigzag >> 1) ^ (~(zigzag & 1) + 1));
}

void WireReader::Bool(bool& value, const char* name) {
  std::uint8_t raw = 0;
  // After a failure U8 leaves `raw` at 0, so the range test passes and `value` becomes false.
  U8(raw, name);
  if (raw > 1) return Fail(name, "is not a bool");
  value = raw == 1;
}

void WireReader::F32(float& value, const char* name) {
  if (Failed()) return;
  if (!RawFloat(value)) return Fail(name, "is cut off");
  // `value` already holds the NaN or infinity at this point; Failed() is what tells the caller not
  // to use it.
  if (!std::isfinite(value)) Fail(name, "is not a finite number");
}

void WireReader::Vec3(Vec3f& value, const char* name) {
  F32(value.x, name);
  F32(value.y, name);
  F32(value.z, name);
}

bool WireReader::RawText(std::string& value, std::size_t maxBytes, const char* name) {
  std::uint64_t length = 0;
  if (!RawVarint(length)) {
    Fail(name, "has a bad length");
    return false;
  }
  // The length is still 64 bits wide in both tests, and both come before the assign, so a forged
  // length neither allocates memory nor reads past the end.
  if (length > maxBytes) {
    Fail(name, "is too long (" + std::to_string(length) + " > " + std::to_string(maxBytes) + " bytes)");
    return false;
  }
  if (length > Remaining()) {
    Fail(name, "is cut off");
    return false;
  }
  value.assign(reinterpret_cast<const char*>(at_), static_cast<std::size_t>(length));
  at_ += length;
  if (!common::text::IsValidUtf8(value)) {
    Fail(name, "is not valid UTF-8");
    return false;
  }
  return true;
}

void WireReader::Text(std::string& value, std::size_t maxBytes, const char* name) {
  if (Failed()) return;
  RawText(value, maxBytes, name);
}

std::size_t WireReader::Count(std::size_t maxCount, const char* name) {
  if (Failed()) return 0;
  std::uint64_t count = 0;
  if (!RawVarint(count)) {
    Fail(name, "has a bad count");
    return 0;
  }
  if (count > maxCount) {
    Fail(name, "has too many entries (" + std::to_string(count) + " > " + std::to_string(maxCount) + ")");
    return 0;
  }
  // Each entry needs at least one byte, so a count above the bytes left cannot be honest. This
  // keeps callers that reserve `count` slots from a huge allocation caused by a few bytes of
  // input.
  if (count > Remaining()) {
    Fail(name, "is cut off");
    return 0;
  }
  return static_cast<std::size_t>(count);
}

void WireReader::Val(Value& value, const char* name) {
  if (Failed()) return;
  ReadValue(value, 0, name);
}

// Reads a whole tagged value first and then takes its array. Null counts as an empty array; on
// failure `value` keeps its former content.
void WireReader::Array(ValueArray& value, const char* name) {
  Value read;
  Val(read, name);
  if (Failed()) return;
  if (read.IsNull()) {
    value.clear();
  } else if (ValueArray* items = read.GetArray()) {
    value = std::move(*items);
  } else {
    Fail(name, "is not an array");
  }
}

void WireReader::Map(ValueMap& value, const char* name) {
  // Cleared before the first check, so a failed read leaves the map empty or with the entries read
  // so far, never with old ones.
  value.clear();
  const std::size_t count = Count(limits::MAP_ENTRIES, name);
  for (std::size_t i = 0; i < count && !Failed(); ++i) {
    std::string key;
    if (!RawText(key, limits::KEY_BYTES, name)) return;
    if (key.empty()) return Fail(name, "has an empty key");
    Value entry;
    ReadValue(entry, 1, name);
    // emplace keeps the existing entry and reports false for a repeated key, which makes a
    // duplicate an error instead of letting one entry win.
    if (!value.emplace(std::move(key), std::move(entry)).second) return Fail(name, "repeats a key");
  }
}

void WireReader::ReadValue(Value& value, std::size_t depth, const char* name) {
  std::uint8_t tag = 0;
  U8(tag, name);
  if (Failed()) return;
  switch (static_cast<ValueTag>(tag)) {
    case ValueTag::Null:
      value = Value();
      return;
    case ValueTag::False:
      value = Value(false);
      return;
    case ValueTag::True:
      value = Value(true);
      return;
    case ValueTag::Byte: {
      std::uint8_t byte = 0;
      U8(byte, name);
      value = Value(byte);
      return;
    }
    case ValueTag::Int: {
      std::int32_t number = 0;
      I32(number, name);
      value = Value(number);
      return;
    }
    case ValueTag::Float: {
      float number = 0.0f;
      F32(number, name);
      value = Value(number);
      return;
    }
    case ValueTag::String: {
      std::string text;
      if (RawText(text, limits::TEXT_BYTES, name)) value = Value(std::move(text));
      return;
    }
    case ValueTag::Vec2: {
      Vec2f vector;
      F32(vector.x, name);
      F32(vector.y, name);
      value = Value(vector);
      return;
    }
    case ValueTag::Vec3: {
      Vec3f vector;
      Vec3(vector, name);
      value = Value(vector);
      return;
    }
    case ValueTag::Player: {
      std::int32_t actor = 0;
      I32(actor, name);
      value = Value(PlayerRef{actor});
      return;
    }
    case ValueTag::Array: {
      // The test comes before any element is read, so the input cannot drive the recursion deeper
      // than VALUE_DEPTH.
      if (depth >= limits::VALUE_DEPTH) return Fail(name, "is nested too deeply");
      const std::size_t count = Count(limits::ARRAY_ELEMENTS, name);
      ValueArray items;
      items.reserve(count);
      // Each element is built in place and filled by the recursive call. After a failure the loop
      // ends, and the partial array is still stored.
      for (std::size_t i = 0; i < count && !Failed(); ++i) ReadValue(items.emplace_back(), depth + 1, name);
      value = Value(std::move(items));
      return;
    }
    case ValueTag::Map: {
      if (depth >= limits::VALUE_DEPTH) return Fail(name, "is nested too deeply");
      const std::size_t count = Count(limits::MAP_ENTRIES, name);
      ValueMap entries;
      for (std::size_t i = 0; i < count && !Failed(); ++i) {
        std::string key;
        if (!RawText(key, limits::KEY_BYTES, name)) return;
        if (key.empty()) return Fail(name, "has an empty key");
        Value entry;
        ReadValue(entry, depth + 1, name);
        if (!entries.emplace(std::move(key), std::move(entry)).second) return Fail(name, "repeats a key");
      }
      value = Value(std::move(entries));
      return;
    }
  }
  // The cases above all return, so this is reached by a tag outside the enum, such as 12.
  Fail(name, "has an unknown value type (" + std::to_string(tag) + ")");
}

}  // namespace protocol
