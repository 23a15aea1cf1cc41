/*
 * Decodes a name once, then judges the code points by kind and by UTF-16 length.
 */
#include "common/backend_api/DisplayNameRule.h"

#include <string>

#include "common/text/Utf8.h"

namespace common::backend_api {

std::optional<DisplayNameProblem> CheckDisplayName(std::string_view name) {
  const std::optional<std::u32string> codePoints = text::DecodeUtf8(name);
  if (!codePoints) return DisplayNameProblem::Characters;
  for (const char32_t cp : *codePoints) {
    if (!text::IsLetterOrDigit(cp)) return DisplayNameProblem::Characters;
  }
  // Letters above U+FFFF take two units each, so eight of them make 16 and fail. With no code
  // points the loop finds nothing and the name fails here.
  const std::size_t units = text::Utf16Length(*codePoints);
  if (units < DISPLAY_NAME_MIN_LENGTH || units > DISPLAY_NAME_MAX_LENGTH) return DisplayNameProblem::Length;
  return std::nullopt;
}

}  // namespace common::backend_api
