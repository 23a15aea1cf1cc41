#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace common::text {

// True when `text` is well-formed UTF-8: no overlong forms ("\xC1\xA1" for "a"), no encoded
// surrogates, nothing past U+10FFFF, no cut or stray bytes.
bool IsValidUtf8(std::string_view text);

// The code points of well-formed UTF-8; nullopt for anything IsValidUtf8 refuses.
std::optional<std::u32string> DecodeUtf8(std::string_view text);

// How many UTF-16 code units the code points take (two for those past U+FFFF).
std::size_t Utf16Length(std::u32string_view codePoints);

// The byte-boundary helpers below work on any bytes: a byte that does not continue a
// character (0b10xxxxxx) starts one, so text that is not UTF-8 is never cut inside a valid
// character and never loses more than one character per call.

// How many characters `text` holds.
std::size_t CharacterCount(std::string_view text);
// `text` without its last character.
std::string_view DropLastCharacter(std::string_view text);
// The longest start of `text` of at most `maxBytes` bytes that ends on a character boundary.
std::string_view CutAtCharacter(std::string_view text, std::size_t maxBytes);

// A letter or digit in the Unicode sense (Hangul syllables are letters).
bool IsLetterOrDigit(char32_t codePoint);

}  // namespace common::text
