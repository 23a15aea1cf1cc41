/*
 * Builds the text filter for a ranked room search from a rating and a player id.
 */
#include "game/rooms/NetworkVocabulary.h"

namespace game {

std::string NetworkVocabulary::RankLobbyFilter(std::int32_t rating, std::string_view playerId) {
  std::string quoted;
  quoted.reserve(playerId.size() + 2);
  for (char c : playerId) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  // Widened to 64 bits so that a rating near the 32-bit limits cannot overflow. A rating of 1000
  // gives C0 > 850 AND C0 < 1150, which leaves out 850 and 1150 themselves.
  const auto low = static_cast<std::int64_t>(rating) - MAX_POINT_GAP;
  const auto high = static_cast<std::int64_t>(rating) + MAX_POINT_GAP;
  return "C0 > " + std::to_string(low) + " AND C0 < " + std::to_string(high) + " AND C1 != \"" + quoted + "\"";
}

}  // namespace game
