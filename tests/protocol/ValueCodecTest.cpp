/*
 * Checks that a Value survives the trip through WireWriter and WireReader and that both refuse bad
 * input. EncodeValue and DecodeValue wrap the two and report success as an empty error text. The
 * round trips feed the writer's bytes to the reader and compare the result by Value equality, so
 * they depend on the equality test. The malformed-bytes test skips the writer and hands the reader
 * bytes written by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "protocol/Wire.h"

namespace protocol {
namespace {

// The bytes come back even when the writer has recorded an error, and the limit test decodes
// exactly those. The text in error is replaced on each call, so an empty string means that this
// write succeeded.
std::vector<std::uint8_t> EncodeValue(const Value& value, std::string* error = nullptr) {
  std::vector<std::uint8_t> bytes;
  WireWriter writer(bytes);
  writer.Val(value, "value");
  if (error != nullptr) *error = writer.Error();
  return bytes;
}

// Decodes one value that must use every byte; the error text when it does not decode.
std::string DecodeValue(const std::vector<std::uint8_t>& bytes, Value& out) {
  WireReader reader(bytes);
  reader.Val(out, "value");
  if (reader.Failed()) return reader.Error();
  if (reader.Remaining() != 0) return "bytes left over";
  return {};
}

// Each pass puts the value so far into a new one-element array. Nested(0) is the bare int 1 and
// Nested(2) is [[1]], so depth counts the arrays and not the int inside them.
Value Nested(int depth) {
  Value value(std::int32_t{1});
  for (int i = 0; i < depth; ++i) value = Value(ValueArray{value});
  return value;
}

TEST(ValueCodecTest, EveryTypeRoundTrips) {
  const Value cases[] = {
      Value(),
      Value(true),
      Value(false),
      Value(std::uint8_t{0}),
      Value(std::uint8_t{255}),
      Value(std::int32_t{0}),
      Value(std::int32_t{-1}),
      Value(std::numeric_limits<std::int32_t>::min()),
      Value(std::numeric_limits<std::int32_t>::max()),
      Value(0.0f),
      Value(-0.5f),
      Value(std::numeric_limits<float>::max()),
      Value(std::numeric_limits<float>::denorm_min()),
      Value(""),
      Value("서리바위산 ninja"),
      Value(Vec2f{1.5f, -2.25f}),
      Value(Vec3f{1.0f, 2.0f, -10.0f}),
      Value(PlayerRef{7}),
      Value(ValueArray{}),
      Value(ValueArray{Value(Vec3f{1, 2, 3}), Value("Yusung"), Value(), Value(PlayerRef{2})}),
      Value(ValueMap{{"team", Value(std::int32_t{1})}, {"ready", Value(true)}, {"name", Value("kim")}}),
      Value(ValueMap{{"inner", Value(ValueArray{Value(ValueMap{{"k", Value(std::uint8_t{3})}})})}}),
      Nested(static_cast<int>(limits::VALUE_DEPTH) - 1),
  };
  for (const Value& value : cases) {
    std::string error;
    const std::vector<std::uint8_t> bytes = EncodeValue(value, &error);
    // A failed write ends the test here, since decoding its bytes would only blur the cause.
    ASSERT_EQ(error, "") << value.ToString();
    Value decoded;
    EXPECT_EQ(DecodeValue(bytes, decoded), "") << value.ToString();
    EXPECT_EQ(decoded, value) << value.ToString() << " came back as " << decoded.ToString();
  }
}

// If equality ignored the type, a PlayerRef that came back as an int would pass the round trip
// unnoticed.
TEST(ValueCodecTest, EqualityDistinguishesTypesThatLookAlike) {
  EXPECT_NE(Value(std::int32_t{1}), Value(std::uint8_t{1}));
  EXPECT_NE(Value(std::int32_t{1}), Value(PlayerRef{1}));
  EXPECT_NE(Value(std::int32_t{1}), Value(true));
  EXPECT_NE(Value(Vec2f{1, 2}), Value(Vec3f{1, 2, 0}));
  EXPECT_NE(Value(ValueArray{}), Value(ValueMap{}));
  EXPECT_NE(Value(""), Value());
}

TEST(ValueCodecTest, CopiesAreDeep) {
  Value original(ValueArray{Value("a")});
  Value copy = original;
  // The change goes through the pointer into the copy, so shared storage would show up as a size
  // of 2 in the original.
  copy.GetArray()->push_back(Value("b"));
  EXPECT_EQ(original.GetArray()->size(), 1u);
  EXPECT_EQ(copy.GetArray()->size(), 2u);
}

// What the writer refuses, the reader refuses too: a peer never sends what the other side
// would drop it for.
TEST(ValueCodecTest, LimitsHoldOnBothSides) {
  struct Case {
    const char* what;
    Value value;
  };
  ValueArray tooMany(limits::ARRAY_ELEMENTS + 1, Value());
  ValueMap tooManyKeys;
  // The keys must differ because a map drops a repeated key. Counting up to and including
  // MAP_ENTRIES makes one entry too many.
  for (std::size_t i = 0; i <= limits::MAP_ENTRIES; ++i) tooManyKeys.emplace("k" + std::to_string(i), Value());
  const Case cases[] = {
      {"a string over the limit", Value(std::string(limits::TEXT_BYTES + 1, 'x'))},
      {"an array over the limit", Value(tooMany)},
      {"a map over the limit", Value(tooManyKeys)},
      {"a map key over the limit", Value(ValueMap{{std::string(limits::KEY_BYTES + 1, 'k'), Value()}})},
      {"an empty map key", Value(ValueMap{{"", Value()}})},
      {"nesting past the limit", Nested(static_cast<int>(limits::VALUE_DEPTH) + 1)},
      {"NaN", Value(std::nanf(""))},
      {"infinity", Value(Vec2f{std::numeric_limits<float>::infinity(), 0})},
      {"broken UTF-8", Value(std::string("\xC3\x28"))},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::vector<std::uint8_t> bytes = EncodeValue(c.value, &error);
    EXPECT_NE(error, "") << c.what << " was written";
    Value decoded;
    EXPECT_NE(DecodeValue(bytes, decoded), "") << c.what << " was read";
  }
  // The largest allowed values still pass.
  std::string error;
  EncodeValue(Value(std::string(limits::TEXT_BYTES, 'x')), &error);
  EXPECT_EQ(error, "");
  EncodeValue(Value(ValueArray(limits::ARRAY_ELEMENTS, Value())), &error);
  EXPECT_EQ(error, "");
}

TEST(ValueCodecTest, MalformedBytesAreRefusedWithAReason) {
  using Bytes = std::vector<std::uint8_t>;
  struct Case {
    const char* what;
    Bytes bytes;
  };
  // The string case declares a length of 10 with a single byte after it, so a length has to be
  // checked against what remains.
  const Case cases[] = {
      {"no bytes", {}},
      {"unknown tag", {42}},
      {"truncated float", {5, 0, 0}},
      {"truncated vector", {8, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"string length past the end", {6, 10, 'a'}},
      {"varint without end", {4, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"int past 32 bits", {4, 0xFF, 0xFF, 0xFF, 0xFF, 0x1F}},
      {"array count past the bytes", {10, 100, 0}},
      {"array count over the limit", {10, 0x81, 0x04}},
      {"duplicate map key", {11, 2, 1, 'a', 0, 1, 'a', 0}},
      {"overlong UTF-8", {6, 2, 0xC0, 0xAF}},
      {"UTF-16 surrogate in UTF-8", {6, 3, 0xED, 0xA0, 0x80}},
  };
  for (const Case& c : cases) {
    Value decoded;
    // Only the presence of a reason is checked, so messages may be reworded freely.
    EXPECT_NE(DecodeValue(c.bytes, decoded), "") << c.what;
  }
  // A bool field holds 0 or 1 only.
  const Bytes two{2};
  WireReader reader(two);
  bool flag = false;
  reader.Bool(flag, "flag");
  EXPECT_TRUE(reader.Failed());
}

}  // namespace
}  // namespace protocol
