#include "services/backend/DisplayName.h"

#include <locale.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>
#include <wctype.h>

#include <cctype>
#include <optional>
#include <stdexcept>
#include <vector>

namespace services::backend {
namespace {

// Decodes UTF-8; nullopt for malformed input (overlong forms, surrogates, values past U+10FFFF).
std::optional<std::vector<char32_t>> Decode(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, cp = lead & 0x07;
    } else {
      return std::nullopt;
    }
    if (extra > 0 && i + static_cast<std::size_t>(extra) >= text.size()) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (next & 0x3F);
    }
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    out.push_back(cp);
    i += 1 + extra;
  }
  return out;
}

bool IsLetterOrDigit(char32_t cp) {
  // glibc's C.UTF-8 locale classifies every Unicode code point; without it only ASCII and
  // Hangul syllables count.
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (utf8 != static_cast<locale_t>(nullptr)) return iswalnum_l(static_cast<wint_t>(cp), utf8) != 0;
  if (cp < 0x80) return std::isalnum(static_cast<int>(cp)) != 0;
  return cp >= 0xAC00 && cp <= 0xD7A3;
}

// NFKC with case folding (and default-ignorable characters removed).
icu::UnicodeString Folded(const icu::UnicodeString& text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* fold = icu::Normalizer2::getNFKCCasefoldInstance(status);
  icu::UnicodeString out = U_SUCCESS(status) ? fold->normalize(text, status) : icu::UnicodeString();
  if (U_FAILURE(status)) throw std::runtime_error(std::string("cannot fold a display name: ") + u_errorName(status));
  return out;
}

// Opened once; ICU allows concurrent skeleton calls on one configured checker.
const USpoofChecker& SpoofChecker() {
  static const USpoofChecker* checker = [] {
    UErrorCode status = U_ZERO_ERROR;
    USpoofChecker* opened = uspoof_open(&status);
    if (U_FAILURE(status)) throw std::runtime_error(std::string("cannot open ICU's spoof checker: ") + u_errorName(status));
    return opened;
  }();
  return *checker;
}

}  // namespace

bool DisplayName::IsValid(std::string_view name) {
  const auto decoded = Decode(name);
  if (!decoded) return false;
  std::size_t units = 0;
  for (char32_t cp : *decoded) {
    if (!IsLetterOrDigit(cp)) return false;
    units += cp >= 0x10000 ? 2 : 1;
  }
  return units >= MIN_LENGTH && units <= MAX_LENGTH;
}

std::string DisplayName::Key(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

std::string DisplayName::Skeleton(std::string_view name) {
  const icu::UnicodeString folded =
      Folded(icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size()))));
  // The skeleton keeps some capitals ("0" becomes "O"), hence the second fold.
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString skeleton;
  uspoof_getSkeletonUnicodeString(&SpoofChecker(), 0, folded, skeleton, &status);
  if (U_FAILURE(status)) throw std::runtime_error(std::string("cannot make a name's skeleton: ") + u_errorName(status));
  std::string out;
  Folded(skeleton).toUTF8String(out);
  return out;
}

}  // namespace services::backend
