/*
 * Answers questions about the property, scene, method and template tables declared in the header,
 * and derives a member's team. Lookups are linear scans for an exact, case-sensitive match. The
 * Find functions return pointers into constant tables, so callers neither free them nor outlive
 * them, and must handle null for an unlisted name.
 */
#include "common/room_keys/RoomKeys.h"

#include <algorithm>

namespace common::room_keys {

bool IsReserved(std::string_view key) { return std::find(RESERVED.begin(), RESERVED.end(), key) != RESERVED.end(); }

bool IsServerWritten(std::string_view key) {
  return std::find(SERVER_WRITTEN.begin(), SERVER_WRITTEN.end(), key) != SERVER_WRITTEN.end();
}

// Any value other than 1 names racing, so an unexpected mode cannot index past the array.
std::string_view ModeName(std::int32_t mode) { return mode == 1 ? MODE_NAMES[1] : MODE_NAMES[0]; }

const MatchScene* FindMatchScene(std::string_view scene) {
  auto it = std::find_if(MATCH_SCENES.begin(), MATCH_SCENES.end(),
                         [scene](const MatchScene& match) { return match.scene == scene; });
  return it != MATCH_SCENES.end() ? &*it : nullptr;
}

std::int32_t NicknameHash(std::string_view nickname) {
  std::uint32_t hash = 2166136261u;
  for (char c : nickname) {
    // The cast matters for non-ASCII names: where char is signed, a byte from 0x80 up would extend
    // its sign into the high bits and change the hash. The multiplication wraps modulo 2^32 by
    // design of unsigned arithmetic.
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return static_cast<std::int32_t>(hash);
}

const MethodRule* FindMethodRule(std::string_view method) {
  auto it = std::find_if(METHOD_RULES.begin(), METHOD_RULES.end(),
                         [method](const MethodRule& rule) { return rule.method == method; });
  return it != METHOD_RULES.end() ? &*it : nullptr;
}

const TemplateRule* FindTemplateRule(std::string_view prefab) {
  auto it = std::find_if(TEMPLATE_RULES.begin(), TEMPLATE_RULES.end(),
                         [prefab](const TemplateRule& rule) { return rule.prefab == prefab; });
  return it != TEMPLATE_RULES.end() ? &*it : nullptr;
}

std::int32_t TeamFor(bool teamRoom, std::int32_t actor, std::string_view nickname) {
  // In a team room actor 3 gets team 1 and actor 4 team 0, whatever the nickname.
  return teamRoom ? actor % 2 : NicknameHash(nickname);
}

}  // namespace common::room_keys
