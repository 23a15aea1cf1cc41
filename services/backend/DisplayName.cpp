/*
 * Turns a name into two comparison forms: a plain ASCII lower-casing and an ICU-based skeleton.
 * Skeleton passes the text through Folded, the shared spoof checker and Folded again. An ICU
 * failure is thrown as a runtime_error, so no half-made skeleton is returned.
 */
#include "services/backend/DisplayName.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>

#include <stdexcept>

#include "common/backend_api/DisplayNameRule.h"

namespace services::backend {
namespace {

// NFKC with case folding (and default-ignorable characters removed).
icu::UnicodeString Folded(const icu::UnicodeString& text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* fold = icu::Normalizer2::getNFKCCasefoldInstance(status);
  // The instance is unusable after a failed lookup; an empty string stands in until the check
  // below throws.
  icu::UnicodeString out = U_SUCCESS(status) ? fold->normalize(text, status) : icu::UnicodeString();
  if (U_FAILURE(status)) throw std::runtime_error(std::string("cannot fold a display name: ") + u_errorName(status));
  return out;
}

// Opened once; ICU allows concurrent skeleton calls on one configured checker.
const USpoofChecker& SpoofChecker() {
  // Initialised once even when threads race; if opening throws, the next call tries again.
  static const USpoofChecker* checker = [] {
    UErrorCode status = U_ZERO_ERROR;
    USpoofChecker* opened = uspoof_open(&status);
    if (U_FAILURE(status))
      throw std::runtime_error(std::string("cannot open ICU's spoof checker: ") + u_errorName(status));
    return opened;
  }();
  return *checker;
}

}  // namespace

bool DisplayName::IsValid(std::string_view name) { return !common::backend_api::CheckDisplayName(name); }

std::string DisplayName::Key(std::string_view name) {
  std::string key(name);
  // Bytes of multi-byte UTF-8 characters lie above the ASCII letters and pass unchanged, whatever
  // the locale.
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
  // "R0b" arrives here as "r0b", becomes "rOb" and is folded below to "rob", the same as "Rob".
  uspoof_getSkeletonUnicodeString(&SpoofChecker(), 0, folded, skeleton, &status);
  if (U_FAILURE(status)) throw std::runtime_error(std::string("cannot make a name's skeleton: ") + u_errorName(status));
  std::string out;
  Folded(skeleton).toUTF8String(out);
  return out;
}

}  // namespace services::backend
