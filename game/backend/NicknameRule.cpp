/*
 * Decodes a name from UTF-8 one code point at a time, rejects the first one that is malformed or
 * not a letter or digit, and measures the rest in UTF-16 units. The length is judged after the
 * loop, so a name that is both too short and has a bad character gets the character message.
 */
#include "game/backend/NicknameRule.h"

#include <locale.h>
#include <wctype.h>

#include <cctype>

#include "game/backend/BackendMessages.h"

namespace game {
namespace {

bool IsLetterOrDigit(char32_t cp) {
  // glibc's C.UTF-8 locale classifies every Unicode code point; without it only ASCII and
  // Hangul syllables count.
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (utf8 != static_cast<locale_t>(nullptr)) return iswalnum_l(static_cast<wint_t>(cp), utf8) != 0;
  if (cp < 0x80) return std::isalnum(static_cast<int>(cp)) != 0;
  return cp >= 0xAC00 && cp <= 0xD7A3;
}

}  // namespace

std::optional<std::string_view> NicknameRule::Check(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    // A sequence cut off by the end of the text is refused here, before the loop below reads its
    // remaining bytes.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
      return backend_messages::NICKNAME_SPECIAL_CHARACTERS;  // not text at all
    }
    // The mask keeps the payload bits of the lead byte. For the bytes EA B0 80, extra is 2 and the
    // mask 0x0F, leaving 0xA; the two following bytes turn it into 0x2B0 and then 0xAC00, the
    // first Hangul syllable.
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return backend_messages::NICKNAME_SPECIAL_CHARACTERS;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (!IsLetterOrDigit(cp)) return backend_messages::NICKNAME_SPECIAL_CHARACTERS;
    // Code points from U+10000 up take a surrogate pair in UTF-16.
    units += cp >= 0x10000 ? 2 : 1;
    i += 1 + static_cast<std::size_t>(extra);
  }
  // An empty name skips the loop and ends here with 0 units.
  if (units < 3 || units > 15) return backend_messages::NICKNAME_LENGTH;
  return std::nullopt;
}

}  // namespace game
