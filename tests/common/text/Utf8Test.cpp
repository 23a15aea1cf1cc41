#include <gtest/gtest.h>

#include <cstdint>

#include "common/text/Utf8.h"

namespace common::text::testing {
namespace {

TEST(Utf8Test, ValidationRefusesEveryMalformedForm) {
  const std::pair<const char*, bool> cases[] = {
      {"", true},
      {"plain ascii", true},
      {"방 장 \xF0\x9F\x98\x80", true},
      {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF, the last code point
      {"\x80", false},              // a stray continuation byte
      {"\xC1\xA1", false},          // "a" in two bytes
      {"\xC0\xAF", false},          // "/" in two bytes
      {"\xE0\x80\x80", false},      // overlong
      {"\xF0\x8F\xBF\xBF", false},  // U+FFFF in four bytes
      {"\xED\xA0\x80", false},      // an encoded surrogate
      {"\xF4\x90\x80\x80", false},  // past U+10FFFF
      {"\xE2\x82", false},          // cut off
      {"\xFF", false},
  };
  for (const auto& [text, valid] : cases) {
    EXPECT_EQ(IsValidUtf8(text), valid) << text;
    EXPECT_EQ(DecodeUtf8(text).has_value(), valid) << text;
  }
}

TEST(Utf8Test, DecodesCodePointsAndCountsUtf16Units) {
  EXPECT_EQ(DecodeUtf8("a닌\xF0\x9D\x90\xAD"), std::u32string(U"a닌\U0001D42D"));
  EXPECT_EQ(Utf16Length(U"a닌\U0001D42D"), 4u);
  EXPECT_EQ(Utf16Length(U""), 0u);
}

TEST(Utf8Test, CharacterBoundaries) {
  const std::string text = "a닌자";  // 1 + 3 + 3 bytes
  EXPECT_EQ(CharacterCount(text), 3u);
  EXPECT_EQ(DropLastCharacter(text), "a닌");
  EXPECT_EQ(DropLastCharacter("a"), "");
  EXPECT_EQ(DropLastCharacter(""), "");
  // A cut never splits a character: 5 bytes keep "a" and the whole of "닌" only from 4 on.
  EXPECT_EQ(CutAtCharacter(text, 5), "a닌");
  EXPECT_EQ(CutAtCharacter(text, 3), "a");
  EXPECT_EQ(CutAtCharacter(text, 7), text);
  EXPECT_EQ(CutAtCharacter(text, 0), "");
  // Bytes that are not UTF-8 count one character each and go one at a time.
  EXPECT_EQ(CharacterCount("\xFF\xFE"), 2u);
  EXPECT_EQ(DropLastCharacter("\xFF\xFE"), "\xFF");
}

TEST(Utf8Test, LettersAndDigitsInTheUnicodeSense) {
  for (const char32_t cp : {U'a', U'Z', U'7', U'닌', U'ı', U'а', U'٣'})
    EXPECT_TRUE(IsLetterOrDigit(cp)) << static_cast<std::uint32_t>(cp);
  for (const char32_t cp : {U' ', U'_', U'!', U'\u00B7', U'\U0001F600'})
    EXPECT_FALSE(IsLetterOrDigit(cp)) << static_cast<std::uint32_t>(cp);
}

}  // namespace
}  // namespace common::text::testing
