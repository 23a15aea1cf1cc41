/*
 * Makes the fallback title of a room and checks a title, returning problems as localization keys
 * for the caller to show.
 */
#include "game/lobby/RoomTitle.h"

#include <algorithm>

#include "common/text/Utf8.h"
#include "game/lobby/LobbyMessages.h"
#include "platform/localization/Localization.h"

namespace game {

namespace msg = lobby_messages;

std::string RoomTitle::Default(std::string_view nickname) {
  return platform::Localization::Format(msg::DEFAULT_TITLE, {std::string(nickname)});
}

std::optional<std::string_view> RoomTitle::Check(std::string_view title) {
  const std::optional<std::u32string> decoded = common::text::DecodeUtf8(title);
  if (!decoded) return msg::TITLE_SPECIAL_CHARACTERS;
  // A character outside the Basic Multilingual Plane counts as two units, so 16 of them make 32
  // and are too long.
  if (common::text::Utf16Length(*decoded) > MAX_LENGTH) return msg::TITLE_TOO_LONG;
  // An empty title passes here, since all_of holds for an empty range.
  const bool plain = std::all_of(decoded->begin(), decoded->end(),
                                 [](char32_t c) { return c == U' ' || common::text::IsLetterOrDigit(c); });
  if (!plain) return msg::TITLE_SPECIAL_CHARACTERS;
  return std::nullopt;
}

}  // namespace game
