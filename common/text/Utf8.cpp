/*
 * Checks, decodes, counts and cuts UTF-8 text, and classifies code points. Decoding validates
 * first because the unchecked conversion relies on well-formed input, while the counting and
 * cutting helpers ask only whether a byte continues a character.
 */
#include "common/text/Utf8.h"

#include <locale.h>
#include <utf8.h>
#include <wctype.h>

#include <cctype>

namespace common::text {
namespace {

bool Continues(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

bool IsValidUtf8(std::string_view text) { return utf8::is_valid(text.begin(), text.end()); }

std::optional<std::u32string> DecodeUtf8(std::string_view text) {
  if (!IsValidUtf8(text)) return std::nullopt;
  std::u32string out;
  utf8::unchecked::utf8to32(text.begin(), text.end(), std::back_inserter(out));
  return out;
}

std::size_t Utf16Length(std::u32string_view codePoints) {
  std::size_t units = 0;
  for (const char32_t cp : codePoints) units += cp >= 0x10000 ? 2 : 1;
  return units;
}

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (const char byte : text) count += Continues(byte) ? 0 : 1;
  return count;
}

// Empty text stays empty, and text made only of continuation bytes is dropped whole.
std::string_view DropLastCharacter(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0) {
    --end;
    if (!Continues(text[end])) break;
  }
  return text.substr(0, end);
}

std::string_view CutAtCharacter(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  // text[cut] is the first byte left out; while it continues a character, cutting there would
  // split that character. "a\xEA\xB0\x80" with a limit of 3 steps back to 1 and gives "a".
  std::size_t cut = maxBytes;
  while (cut > 0 && Continues(text[cut])) --cut;
  return text.substr(0, cut);
}

bool IsLetterOrDigit(char32_t codePoint) {
  // glibc's C.UTF-8 locale classifies every Unicode code point; without it only ASCII and
  // Hangul syllables count.
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (utf8 != static_cast<locale_t>(nullptr)) return iswalnum_l(static_cast<wint_t>(codePoint), utf8) != 0;
  if (codePoint < 0x80) return std::isalnum(static_cast<int>(codePoint)) != 0;
  return codePoint >= 0xAC00 && codePoint <= 0xD7A3;
}

}  // namespace common::text
